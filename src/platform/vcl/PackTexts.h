#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace talvo::vcl {

// The texts that the grid pack's controls show (the grid's "no data" text, footer and menu texts),
// by text id. The built-in texts are English; a localizer replaces them and changed() makes the
// controls show the new ones.
class PackTexts : public QObject {
    Q_OBJECT
public:
    static PackTexts* instance();

    // The text for an id: the replacement if one is set, else the built-in text, else the id itself.
    QString text(const QString& id) const;
    static QString builtIn(const QString& id);
    static QStringList ids();
    // Replaces texts (ids not given keep the built-in text); an empty table restores all built-ins.
    void setTexts(const QHash<QString, QString>& texts);

Q_SIGNALS:
    void changed();

private:
    PackTexts() = default;
    QHash<QString, QString> m_texts;
};

inline QString packText(const QString& id) {
    return PackTexts::instance()->text(id);
}

// The pack's deferred unit initialization: a library that uses the pack runs dxInitialize() when it is
// loaded and dxFinalize() before it is unloaded. dxUnloadCheck() is what unloading runs: it reports
// "Need call dxFinalize before free library!" on stderr (and returns true) when the pack was
// initialized and not finalized; talvo_vcl runs it when it is unloaded, a plug-in should run it from
// its own unload path.
void dxInitialize();
void dxFinalize();
bool dxInitialized();
bool dxUnloadCheck();

} // namespace talvo::vcl
