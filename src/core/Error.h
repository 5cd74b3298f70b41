#pragma once

#include <QString>
#include <stdexcept>

namespace reten {

// A failure with the number the error reporter classifies it by.
// Database failures carry the numbers of the engine conditions the program
// knows (3022 duplicate key, 3029 wrong password, ...); other failures carry
// the engine's own code and description.
class Error : public std::runtime_error {
public:
    Error(int number, QString description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(std::move(description))
    {
    }

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

namespace ErrorNumber {
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int WrongPassword = 3029;
inline constexpr int KeyringNoAnswer = 3031; // the password could not be read
inline constexpr int RecordDeleted = 3167;
inline constexpr int RecordLocked = 3186;
inline constexpr int DataChanged = 3197;
inline constexpr int RecordLockedBusy = 3260;
inline constexpr int ZeroLengthText = 3315;
inline constexpr int ConversionError = 3421;
inline constexpr int GraveError = 8888;
} // namespace ErrorNumber

} // namespace reten
