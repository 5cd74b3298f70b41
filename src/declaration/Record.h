#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace reten {

// One row as read: values by column position. A null value is an invalid
// QVariant; texts are QString, integers qlonglong.
using Row = QVector<QVariant>;

// One stored row, read by field ordinal. Null and empty text are both
// "absent" for readers; `isPresent` tells null from empty where a rule needs it.
class Record {
  public:
    Record() = default;
    explicit Record(Row values) : values_(std::move(values)) {}

    bool isEmptyRecord() const { return values_.isEmpty(); }
    const QVariant &value(int ordinal) const;
    // Not null (an empty text counts as present).
    bool isPresent(int ordinal) const;
    // Neither null nor the empty text.
    bool isFilled(int ordinal) const;
    // The value as text; null gives "".
    QString text(int ordinal) const;
    // The value as a whole number; null gives nullopt.
    std::optional<qint64> integer(int ordinal) const;
    const Row &values() const { return values_; }

  private:
    Row values_;
};

} // namespace reten
