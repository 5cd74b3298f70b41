/*
 * Opens a server database, looking for a password only when the server demands one.
 * connectToServer() tries without one, then with the keyring's, then with what the terminal prompt
 * returns, and stops at the first source that supplies one. Failures end as a message on `err` and
 * an exit code.
 */
#include "ServerLogin.h"

#include "platform/Keyring.h"
#include "store/ServerDatabase.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::cli {

// The address goes in exactly as written, so two spellings of one server are two entries, and a
// change to this text loses the entries already stored.
QString serverPasswordKey(const QString &address) { return u"Servidor "_s + address; }

std::optional<QString> askPasswordOnTerminal(const QString &prompt) {
    // /dev/tty reaches the user even when standard input or output is redirected.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (!isTerminal) {
        ::close(tty);
        return std::nullopt;
    }
    const QByteArray shown = prompt.toUtf8();
    [[maybe_unused]] ssize_t written = ::write(tty, shown.constData(), size_t(shown.size()));
    // Only ECHO changes in the copy; `saved` puts the terminal back as it was.
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
    // Bytes are gathered first and decoded at the end, since a UTF-8 character may span several
    // reads.
    QByteArray line;
    char c = 0;
    bool ended = false; // Enter was pressed, rather than the input closed
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line.append(c);
    }
    ::tcsetattr(tty, TCSAFLUSH, &saved);
    // With echo off the user's Enter does not show, so the line is ended here.
    written = ::write(tty, "\n", 1);
    ::close(tty);
    // Enter alone is an answer, the empty password, and is tried; input closed with nothing typed
    // is no answer.
    if (!ended && line.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(line);
}

std::unique_ptr<Database> connectToServer(const QString &address, const PasswordSources &sources,
                                          QTextStream &err, int &exitCode) {
    const auto attempt = [&](const QString &password) -> std::unique_ptr<Database> {
        return ServerDatabase::connect(address, password);
    };
    try {
        // The inner try absorbs only the demand for a password; other failures are rethrown to the
        // outer handler.
        try {
            return attempt({});
        } catch (const Error &e) {
            if (!ServerDatabase::needsPassword(e))
                throw;
        }
        if (sources.keyring) {
            const Keyring::Answer answer = sources.keyring->read(serverPasswordKey(address), 3000);
            // A keyring password the server refuses goes to the outer handler, without a question
            // on the terminal; a missing or empty one falls through to it.
            if (answer.outcome == Keyring::Outcome::Found && !answer.value.isEmpty())
                return attempt(answer.value);
        }
        std::optional<QString> typed;
        if (sources.askOnTerminal)
            typed = sources.askOnTerminal(u"Contraseña para "_s + address + u": "_s);
        if (!typed) {
            err << u"El servidor "_s << address
                << u" pide una contraseña y no hay llavero del sistema ni terminal donde "
                   "pedirla; guárdela en ~/.pgpass (modo 0600) o en el llavero."_s
                << Qt::endl;
            exitCode = 2;
            return nullptr;
        }
        return attempt(*typed);
    } catch (const Error &e) {
        err << e.description() << Qt::endl;
        // WrongPassword (3029) gives 2, while ServerUnreachable (3151), for one, gives 6.
        exitCode = e.number() == ErrorNumber::WrongPassword ? 2 : 6;
        return nullptr;
    }
}

} // namespace reten::cli
