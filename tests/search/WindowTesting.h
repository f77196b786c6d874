#pragma once
// Shared by the window tests: the widget application, a small in-memory host database attached as
// "Data_Base", and a scripted user who answers prompts and message boxes and records what was shown.

#include "db/Connection.h"
#include "db/TDatabase.h"
#include "vcl/UiObserver.h"

#include "host/db/HostDatabase.h"
#include "host/db/SessionState.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_windows";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A host database with the table ITEM (CODIGO number, NOME text, DATA date) and three rows, and the
// session user TESTE whose permission flags the test sets.
class TestDatabase {
public:
    TestDatabase() {
        qtApp();
        m_connection = talvo::hostdb::openMemoryDatabase(false);
        m_connection->execNative(
            QStringLiteral("INSERT INTO TALVO__USUARIO (USUARIO, NOME) VALUES ('TESTE', 'Teste');"
                           "INSERT INTO TALVO__PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                           "VALUES ('TESTE',0,0,0);"
                           "CREATE TABLE ITEM (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40), DATA DATE);"
                           "INSERT INTO ITEM VALUES (1, 'JOAO', '2024-03-05 00:00:00');"
                           "INSERT INTO ITEM VALUES (2, 'MARIA', '2024-01-10 00:00:00');"
                           "INSERT INTO ITEM VALUES (3, 'JOSE D''AVILA', NULL);"));
        talvo::hostdb::SessionState(*m_connection).setUser(QStringLiteral("TESTE"));
        m_database = std::make_unique<talvo::db::TDatabase>();
        m_database->setDatabaseName(QStringLiteral("Data_Base"));
        m_database->setHandle(m_connection.get());
    }
    ~TestDatabase() { m_database->setHandle(nullptr); }

    void setPermissions(int noInsert, int noUpdate, int noDelete) {
        m_connection->execute(
            QStringLiteral("UPDATE TALVO.PERMISSAO_USUARIO SET NO_INSERT = %1, NO_UPDATE = %2, "
                           "NO_DELETE = %3 WHERE USUARIO = 'TESTE'")
                .arg(noInsert)
                .arg(noUpdate)
                .arg(noDelete));
    }
    talvo::db::Connection& connection() { return *m_connection; }
    talvo::db::TDatabase& database() { return *m_database; }

private:
    std::unique_ptr<talvo::db::Connection> m_connection;
    std::unique_ptr<talvo::db::TDatabase> m_database;
};

// Answers prompts and message boxes from queues and records every box shown. A box with no queued
// answer fails the test with its text (and is then dismissed, agreeing to nothing, so the test can go
// on): a test scripts every box it expects, with the answer the user gives.
class ScriptedUser : public talvo::vcl::UiObserver {
public:
    ScriptedUser() : m_scope(this) {}

    std::deque<talvo::vcl::InputAnswer> inputs;
    std::deque<talvo::vcl::TModalResult> answers;
    QList<talvo::vcl::MessageBoxRequest> boxes;
    QList<talvo::vcl::InputRequest> prompts;
    std::function<void(QWidget*)> onWindowShown;

    void type(const QString& text) { inputs.push_back({true, text}); }
    void cancelPrompt() { inputs.push_back({false, QString()}); }
    // The next message box is expected and gets this answer.
    void answer(talvo::vcl::TModalResult result, int times = 1) {
        for (int i = 0; i < times; ++i)
            answers.push_back(result);
    }

    std::optional<talvo::vcl::TModalResult>
    answerMessageBox(const talvo::vcl::MessageBoxRequest& request) override {
        boxes << request;
        if (!answers.empty()) {
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        ADD_FAILURE() << "unexpected message box \"" << request.caption.toStdString()
                      << "\": " << request.text.toStdString();
        return talvo::vcl::mrCancel;
    }
    std::optional<talvo::vcl::InputAnswer> answerInput(const talvo::vcl::InputRequest& request) override {
        prompts << request;
        if (inputs.empty()) return talvo::vcl::InputAnswer{false, QString()};
        const auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    void windowShown(QWidget* window) override {
        if (onWindowShown) onWindowShown(window);
    }

private:
    talvo::vcl::ScopedUiObserver m_scope;
};
