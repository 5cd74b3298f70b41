#include "VerificarArchivo.h"

#include "core/Error.h"
#include "declaration/Fields.h"
#include "declaration/RecordLayouts.h"
#include "files/OwnFiles.h"
#include "validation/CheckDigits.h"
#include "validation/NumericPatterns.h"
#include "validation/Windows1252.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <climits>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

// The file's sections in their order (declaration/RecordLayouts.h), each
// with its tag's bytes as it stands in the file.
struct FileSection {
    QString tag;
    QVector<const RecordLayout *> records;
    QByteArray bytes = tag.toLatin1();
};

const std::array<FileSection, FileSectionCount> &sections() {
    static const std::array<FileSection, FileSectionCount> list = [] {
        std::array<FileSection, FileSectionCount> fromLayouts;
        for (int i = 0; i < FileSectionCount; ++i)
            fromLayouts[i] = {fileSections()[i].tag, fileSections()[i].records};
        return fromLayouts;
    }();
    return list;
}

constexpr int ContriSection = 0;
constexpr int NoSection = -1;      // before the first tag
constexpr int UnknownSection = -2; // after a tag the reader does not know

int sectionOfTag(QByteArrayView line) {
    const auto &list = sections();
    for (int i = 0; i < int(list.size()); ++i)
        if (line == list[i].bytes)
            return i;
    return NoSection;
}

// Short, capitals and digits, starting with a capital: what a tag looks
// like. Every record is far longer.
bool looksLikeTag(QByteArrayView line) {
    if (line.isEmpty() || line.size() > 12 || line[0] < 'A' || line[0] > 'Z')
        return false;
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool onlyDigits(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allBlank(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

int number(QByteArrayView digits) { return digits.toByteArray().toInt(); }

QString hex(unsigned char byte) {
    return u"0x"_s + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString quoted(QByteArrayView text) { return u'"' + fromWindows1252(text) + u'"'; }

bool byteWithoutCharacter(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Where the first byte the reader would not take is, -1 when there is
// none: a file's good bytes cost a comparison each.
qsizetype invalidByte(QByteArrayView line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (isControl(byte) || byteWithoutCharacter(byte))
            return i;
    }
    return -1;
}

// What is wrong with the byte at `i`, which invalidByte found.
QString invalidByteAt(QByteArrayView line, qsizetype i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const QString where = u"posición "_s + QString::number(i + 1) + u": "_s;
    if (isControl(byte))
        return where + u"carácter de control "_s + hex(byte);
    return where + u"el byte "_s + hex(byte) + u" no es un carácter de Windows-1252"_s;
}

// Whether one field of a record of the right length has the form its rule
// asks for.
bool fieldValid(QByteArrayView value, const FieldLayout &field, const RecordLayout &record) {
    const bool digits = onlyDigits(value);
    switch (field.rule) {
    case Rule::K:
        return digits && DigitoAgente(QString::fromLatin1(value)) == value.back() - '0';
    case Rule::D: // ddmmaaaa
        return allBlank(value) ||
               (digits &&
                QDate(number(value.sliced(4)), number(value.sliced(2, 2)), number(value.first(2)))
                    .isValid());
    case Rule::M: // ddmm, in any year that has a 29th of February
        return allBlank(value) ||
               (digits && QDate(2000, number(value.sliced(2)), number(value.first(2))).isValid());
    case Rule::C:
    case Rule::Y:
    case Rule::A:
        return digits;
    case Rule::T:
        if (&record == &agentSecondLine() && field.ordinal == schema::contri::cuit)
            return digits && DigitoCuit(QString::fromLatin1(value.first(10))) == value.back() - '0';
        return true;
    }
    return true;
}

// What is wrong with a field fieldValid refused.
QString fieldProblem(QByteArrayView value, const FieldLayout &field, const RecordLayout &record,
                     qsizetype position) {
    const QString atPosition = record.fieldNames->value(field.ordinal) + u" (posición "_s +
                               QString::number(position) + u") "_s + quoted(value);
    const bool digits = onlyDigits(value);
    switch (field.rule) {
    case Rule::K:
        return atPosition + (digits ? u": dígito verificador erróneo"_s
                                    : u" no es un número de agente de 6 dígitos"_s);
    case Rule::D:
        return atPosition + u" no es una fecha ddmmaaaa"_s;
    case Rule::M:
        return atPosition + u" no es un día y mes ddmm"_s;
    case Rule::C:
        return atPosition + u" no es una cuota de 3 dígitos"_s;
    case Rule::Y:
        return atPosition + u" no es un año de 4 dígitos"_s;
    case Rule::A:
        return atPosition + u" no es un importe de 15 dígitos"_s;
    case Rule::T: // the CUIT
        return atPosition +
               (digits ? u": dígito verificador erróneo"_s : u" no es un CUIT de 11 dígitos"_s);
    }
    return atPosition;
}

// The problems found, the first `limit` of them in line order (those at the
// end of the file last), and how many there are in all. A problem that would
// not be listed is only counted: its text is never built.
class ProblemList {
  public:
    explicit ProblemList(qsizetype limit) : limit_(limit) {}

    template <class Text> void note(int line, Text &&text) {
        ++total_;
        if (limit_ <= 0)
            return;
        const int order = sortKey(line);
        // Problems of a section are found when it closes: put them in line
        // order, after those of the same line already listed.
        if (list_.size() >= limit_ && order >= sortKey(list_.back().line))
            return;
        const auto where =
            std::upper_bound(list_.begin(), list_.end(), order,
                             [](int o, const Problem &p) { return o < sortKey(p.line); });
        list_.insert(where, Problem{line, QString(text())});
        if (list_.size() > limit_)
            list_.removeLast();
    }

    FileCheck result() const { return {list_, total_}; }

  private:
    static int sortKey(int line) { return line == 0 ? INT_MAX : line; }

    qsizetype limit_;
    QVector<Problem> list_;
    qint64 total_ = 0;
};

// The reader's walk through the lines: which section it is in, which tag it
// expects next, and what it found so far.
class Reader {
  public:
    explicit Reader(qsizetype limit) : problems_(limit) {}

    void line(int lineNumber, QByteArrayView text) {
        number_ = lineNumber;
        if (const int section = sectionOfTag(text); section != NoSection)
            tag(section);
        else if (looksLikeTag(text)) {
            note([&] { return u"etiqueta desconocida "_s + quoted(text); });
            closeSection();
            current_ = UnknownSection;
        } else
            record(text);
    }

    void end(bool empty) {
        number_ = 0;
        if (empty) {
            note([] { return u"el archivo está vacío"_s; });
            return;
        }
        closeSection();
        for (int s = next_; s < int(sections().size()); ++s)
            note([s] { return u"falta la etiqueta "_s + sections()[s].tag; });
    }

    template <class Text> void note(Text &&text) {
        problems_.note(number_, std::forward<Text>(text));
    }
    template <class Text> void noteAt(int line, Text &&text) {
        problems_.note(line, std::forward<Text>(text));
    }

    FileCheck result() const { return problems_.result(); }

  private:
    void tag(int section) {
        const QString &name = sections()[section].tag;
        if (section < next_)
            note([&] { return u"etiqueta "_s + name + u" repetida"_s; });
        for (int s = next_; s < section; ++s)
            note([&] {
                return u"falta la etiqueta "_s + sections()[s].tag + u" antes de "_s + name;
            });
        closeSection();
        seen_[section] = true;
        current_ = section;
        tagLine_ = number_;
        records_ = 0;
        next_ = std::max(next_, section + 1);
    }

    void closeSection() {
        if (current_ < 0)
            return;
        const FileSection &s = sections()[current_];
        if (current_ == ContriSection && records_ < 2)
            noteAt(tagLine_, [&] {
                return u"la sección CONTRI tiene "_s + QString::number(records_) +
                       u" de sus 2 registros"_s;
            });
        else if (records_ == 0)
            noteAt(tagLine_, [&] { return u"la sección "_s + s.tag + u" no tiene registros"_s; });
    }

    void record(QByteArrayView text) {
        const int order = records_++;
        if (current_ == UnknownSection)
            return;
        if (current_ == NoSection) {
            note([] { return u"registro antes de la etiqueta CONTRI"_s; });
            return;
        }
        const FileSection &section = sections()[current_];
        const RecordLayout *expected = current_ == ContriSection
                                           ? (order < 2 ? section.records[order] : nullptr)
                                           : section.records.first();
        if (expected && text.size() == expected->length()) {
            fields(text, *expected);
            return;
        }
        // A record of another section's length: that section's tag is missing
        // or the record is out of place.
        for (int s = 0; s < int(sections().size()); ++s) {
            if (s == current_)
                continue;
            for (const RecordLayout *other : sections()[s].records)
                if (text.size() == other->length()) {
                    note([&] {
                        const QString &its = sections()[s].tag;
                        return u"registro de "_s + its +
                               (seen_[s] ? u" dentro de la sección "_s + section.tag
                                         : u" sin la etiqueta "_s + its);
                    });
                    return;
                }
        }
        if (expected)
            note([&] {
                return u"largo "_s + QString::number(text.size()) + u", se esperaban "_s +
                       QString::number(expected->length());
            });
        else
            note([] { return u"la sección CONTRI lleva 2 registros; este sobra"_s; });
    }

    void fields(QByteArrayView text, const RecordLayout &record) {
        qsizetype from = 0;
        for (const FieldLayout &field : record.fields) {
            const QByteArrayView value = text.sliced(from, field.width);
            if (!fieldValid(value, field, record))
                note([&] { return fieldProblem(value, field, record, from + 1); });
            from += field.width;
        }
    }

    ProblemList problems_;
    std::array<bool, FileSectionCount> seen_{};
    int number_ = 0;
    int current_ = NoSection;
    int next_ = 0;
    int tagLine_ = 0;
    int records_ = 0;
};

// The file cut into lines as its bytes arrive: each line goes to the reader
// with what is wrong with its end and its bytes. Only the line being
// assembled is kept.
class LineSplitter {
  public:
    explicit LineSplitter(qsizetype listed) : reader_(listed) {}

    void add(QByteArrayView data) {
        empty_ = empty_ && data.isEmpty();
        while (!data.isEmpty()) {
            const qsizetype lf = data.indexOf('\n');
            if (lf < 0) {
                rest_.append(data);
                return;
            }
            if (rest_.isEmpty()) {
                line(data.first(lf), true);
            } else {
                rest_.append(data.first(lf));
                line(rest_, true);
                rest_.clear();
            }
            data = data.sliced(lf + 1);
        }
    }

    FileCheck finish() {
        if (!rest_.isEmpty())
            line(rest_, false);
        rest_.clear();
        reader_.end(empty_);
        return reader_.result();
    }

  private:
    // One line, without its line feed.
    void line(QByteArrayView text, bool withLf) {
        ++number_;
        if (!withLf)
            reader_.noteAt(number_, [] { return u"falta el fin de línea CR LF"_s; });
        else if (!text.isEmpty() && text.back() == '\r')
            text.chop(1);
        else
            reader_.noteAt(number_, [] { return u"el fin de línea es LF sin CR"_s; });
        if (const qsizetype i = invalidByte(text); i >= 0)
            reader_.noteAt(number_, [&] { return invalidByteAt(text, i); });
        reader_.line(number_, text);
    }

    Reader reader_;
    QByteArray rest_;
    int number_ = 0;
    bool empty_ = true;
};

} // namespace

QString Problem::asLine() const {
    return (line > 0 ? u"línea "_s + QString::number(line) : u"fin del archivo"_s) + u": "_s + text;
}

QVector<Problem> checkFile(const QByteArray &bytes) {
    LineSplitter lines(std::numeric_limits<qsizetype>::max());
    lines.add(bytes);
    return lines.finish().problems;
}

namespace {

[[noreturn]] void cannotRead(const QString &path, const QString &reason) {
    throw Error(DriveError::PathFileAccess, u"No se puede leer el archivo "_s +
                                                QDir::toNativeSeparators(path) + u": "_s + reason);
}

[[noreturn]] void cannotReadErrno(const QString &path, int err) {
    QString reason = files::describeErrno(err);
    reason[0] = reason[0].toLower();
    cannotRead(path, reason);
}

[[noreturn]] void tooLarge(const QString &path) {
    throw Error(DriveError::PathFileAccess,
                u"No se verifica el archivo "_s + QDir::toNativeSeparators(path) +
                    u": mide más de "_s + QString::number(MaxFileSize / (1024 * 1024)) +
                    u" MB y un DDJJ.TXT nunca es tan grande"_s);
}

// What a file that is not a regular one is, after "es ".
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return u"una carpeta"_s;
    if (S_ISFIFO(mode))
        return u"una tubería con nombre (FIFO)"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"un dispositivo"_s;
    if (S_ISSOCK(mode))
        return u"un socket"_s;
    return u"un archivo especial"_s;
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

FileCheck checkFile(const QString &path, qsizetype listed) {
    // Never waiting for a FIFO's writer, never becoming a terminal's reader.
    Descriptor file{
        ::open(files::nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        cannotReadErrno(path, errno);
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        cannotReadErrno(path, errno);
    if (!S_ISREG(st.st_mode))
        cannotRead(path, u"es "_s + kindOf(st.st_mode) + u", no un archivo"_s);
    if (st.st_size > MaxFileSize)
        tooLarge(path);

    LineSplitter lines(listed);
    char block[64 * 1024];
    qint64 readSoFar = 0;
    for (;;) {
        const ssize_t n = ::read(file.fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cannotReadErrno(path, errno);
        if (n == 0)
            break;
        readSoFar += n;
        if (readSoFar > MaxFileSize) // it grew while it was read
            tooLarge(path);
        lines.add(QByteArrayView(block, n));
    }
    return lines.finish();
}

QStringList asLines(const QVector<Problem> &problems) {
    QStringList lines;
    lines.reserve(problems.size());
    for (const Problem &p : problems)
        lines.append(p.asLine());
    return lines;
}

QStringList asLines(const FileCheck &check) {
    QStringList lines = asLines(check.problems);
    if (const qint64 rest = check.unlisted(); rest > 0)
        lines.append(u"… y "_s + withThousandDots(rest) +
                     (rest == 1 ? u" problema más"_s : u" problemas más"_s));
    return lines;
}

} // namespace reten::ddjj
