#include "db/Connection.h"
#include "db/EDatabaseError.h"
#include "db/EPasswordRequired.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

using talvo::db::Connection;
using talvo::db::EDatabaseError;
using talvo::db::EPasswordRequired;

namespace {

// A server that asks each client for a clear-text password, keeps what it was sent and refuses it: enough
// of the protocol to see what the client does when a password is wanted.
class PasswordServer {
public:
    PasswordServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serveOne(); });
    }
    ~PasswordServer() {
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listener);
    }

    QString address() const {
        return QStringLiteral("postgresql://talvo@127.0.0.1:%1/talvo?sslmode=disable&gssencmode=disable")
            .arg(m_port);
    }
    // The password the client sent, once the client is done.
    QByteArray received() {
        if (m_thread.joinable()) m_thread.join();
        return m_password;
    }

private:
    void serveOne() {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) return;
        QByteArray startup = readMessage(client, false);
        static const char askCleartext[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
        ::send(client, askCleartext, sizeof askCleartext, MSG_NOSIGNAL);
        const QByteArray answer = readMessage(client, true);
        if (answer.startsWith('p')) {
            m_password = answer.mid(5);
            m_password.chop(1); // its terminating zero
            const QByteArray fields = QByteArray("SFATAL", 7) + QByteArray("C28P01", 7) +
                                      QByteArray("Mpassword authentication failed", 32) + QByteArray(1, '\0');
            QByteArray refusal(1, 'E');
            const quint32 length = htonl(static_cast<quint32>(fields.size() + 4));
            refusal.append(reinterpret_cast<const char*>(&length), 4).append(fields);
            ::send(client, refusal.constData(), static_cast<size_t>(refusal.size()), MSG_NOSIGNAL);
        }
        ::close(client);
    }

    // One message: [type byte] length (itself included) and body; empty when the client hung up.
    static QByteArray readMessage(int socket, bool typed) {
        QByteArray head = readExactly(socket, typed ? 5 : 4);
        if (head.size() < (typed ? 5 : 4)) return {};
        quint32 length = 0;
        std::memcpy(&length, head.constData() + (typed ? 1 : 0), 4);
        return head + readExactly(socket, static_cast<int>(ntohl(length)) - 4);
    }
    static QByteArray readExactly(int socket, int count) {
        QByteArray bytes;
        char buffer[512];
        while (bytes.size() < count) {
            const ssize_t n =
                ::recv(socket, buffer, std::min<size_t>(sizeof buffer, count - bytes.size()), 0);
            if (n <= 0) break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_password;
};

// A server that wants a password the address does not give is told apart from other failures, so that
// the host can ask its user; the password typed then goes to the server beside the address.
TEST(ServerPassword, AWantedPasswordIsAskedForAndSentApart) {
    // Nothing of the environment's gives a password: neither libpq's variable nor its password file.
    struct Environment {
        QByteArray password = qgetenv("PGPASSWORD"), file = qgetenv("PGPASSFILE");
        Environment() {
            qunsetenv("PGPASSWORD");
            qputenv("PGPASSFILE", "/nonexistent/pgpass");
        }
        ~Environment() {
            if (!password.isNull()) qputenv("PGPASSWORD", password);
            if (file.isNull())
                qunsetenv("PGPASSFILE");
            else
                qputenv("PGPASSFILE", file);
        }
    } environment;
    {
        PasswordServer server;
        EXPECT_THROW(Connection::open(server.address()), EPasswordRequired);
        EXPECT_EQ(server.received(), QByteArray());
    }
    PasswordServer server;
    try {
        Connection::open(server.address(), QStringLiteral("digitada à mão"));
        ADD_FAILURE() << "the server refuses every password";
    } catch (const EPasswordRequired&) {
        ADD_FAILURE() << "a password was given: a wrong one is no missing one";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.detail().contains(QLatin1String("password authentication failed")))
            << e.detail().toStdString();
    }
    EXPECT_EQ(server.received(), QStringLiteral("digitada à mão").toUtf8());
}

} // namespace
