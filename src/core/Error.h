#pragma once

#include <QString>
#include <stdexcept>

namespace reten {

// A failure with the number the error reporter classifies it by.
// Database failures carry the numbers of the engine conditions the program
// knows (3022 duplicate key, 3029 wrong password, ...); other failures carry
// the engine's own code. The description is the user's (Spanish); the
// detail, when there is one, is the engine's own text, shown on request.
class Error : public std::runtime_error {
  public:
    Error(int number, QString description, QString detail = {})
        : std::runtime_error(description.toStdString()), number_(number),
          description_(std::move(description)), detail_(std::move(detail)) {}

    int number() const { return number_; }
    const QString &description() const { return description_; }
    const QString &detail() const { return detail_; }

  private:
    int number_;
    QString description_;
    QString detail_;
};

// Every failure number the program gives, in one table. The small ones are
// the classic numbers of value failures; the 30xx are engine conditions.
namespace ErrorNumber {
inline constexpr int InvalidValue = 5;       // a value whose file form is not defined
inline constexpr int Overflow = 6;           // a value longer than its field, a total too large
inline constexpr int TypeMismatch = 13;      // a value of the wrong kind (text for a number)
inline constexpr int NoCurrentRecord = 3021; // no such row, or a section without rows
inline constexpr int DuplicateKey = 3022;
inline constexpr int WrongPassword = 3029;
inline constexpr int KeyringNoAnswer = 3031;    // the password could not be read
inline constexpr int DamagedFile = 3049;        // not a database of the program, or damaged
inline constexpr int FormatUpdateFailed = 3051; // an old file could not be brought up to date
inline constexpr int ServerFailure = 3146;      // the database server refused a statement
inline constexpr int ServerUnreachable = 3151;  // no connection to the database server
inline constexpr int RecordDeleted = 3167;
inline constexpr int RecordLocked = 3186;
inline constexpr int DataChanged = 3197;
inline constexpr int FileOnly = 3251; // work the file allows and a server does not
inline constexpr int RecordLockedBusy = 3260;
inline constexpr int ZeroLengthText = 3315;
inline constexpr int ConversionError = 3421;
inline constexpr int GraveError = 8888;
} // namespace ErrorNumber

// Failure numbers of drive and file work, in the classic numbering (also
// reading any file the program is given).
namespace DriveError {
inline constexpr int DriveNotReady = 52;    // the drive or folder cannot be read
inline constexpr int DeviceIo = 57;         // input/output error, or the written bytes differ
inline constexpr int DiskFull = 61;         // no space left
inline constexpr int PermissionDenied = 70; // permission denied or write-protected
inline constexpr int PathFileAccess = 75;   // any other path or file access failure
inline constexpr int PathNotFound = 76;     // the folder does not exist any more
} // namespace DriveError

} // namespace reten
