#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace talvo::db {
class TDatabase;
}
namespace talvo::lang {
class TcxLocalizer;
class TsiLangDispatcher;
} // namespace talvo::lang

// The library's one non-visual module: the connection every query of the library runs on ("Data_Base"),
// the language dispatcher of the library's windows and the grid pack's localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT
    // What the host handed over at the last DBSync, for diagnostics and automation.
    Q_PROPERTY(QStringList Params READ params)
    Q_PROPERTY(int Language READ language)
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    talvo::db::TDatabase* Database1;
    talvo::lang::TsiLangDispatcher* siLangDispatcher_Main;
    talvo::lang::TcxLocalizer* cxLocalizer;

    // Makes the company the session's company context.
    void SetEmpresa(double empresa);

    // The active language of the library's windows: 1 Portuguese, 2 Spanish, 3 English. A number
    // outside those leaves the active language as it is.
    void setLanguage(int language);
    int language() const;
    QStringList params() const;

public slots:
    // Runs only when Database1 opens a connection of its own (never when attached to the host's handle).
    void Database1AfterConnect(talvo::db::TDatabase* database);
    void DataModuleCreate();

    // The grid pack's translation file, next to the host's executable.
    static QString localizerFile();

private:
    static QString roleSetting(const char* environment, const char* key, const QString& fallback);
};

// The library-wide instance, created at load and released by LibExit.
extern TDataModule_Library* DataModule_Library;
