#pragma once

#include "store/AgentList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace reten {

// The agent grid's data source: every row of contri, one column per field in
// table order, ordered by nro_agente. Each refresh reads every agent number
// once, through its index alone, into a compact sorted list; a row's
// position is then a binary search in it, and whole rows are read lazily in
// windows from the number that starts them. No read depends on how far down
// an agent is.
class AgentGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The search criteria of the browser.
    enum class Criterion { NroAgente, RazonSocial, Cuit };

    explicit AgentGridModel(Database &db, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Re-reads the table (numbers and windows), as after rows were written.
    void refresh();

    // The stored value of field `field` of row `row` (null: invalid QVariant).
    QVariant value(int row, int field) const;
    // The text the grid shows in `column` of `row`.
    QString displayText(int row, int column) const;
    // The row of the agent `agentNumber` in the grid's order, or -1.
    int rowOfAgent(const QString &agentNumber) const;
    // The first row, in the grid's order, whose field for `criterion` begins
    // with `prefix` (matched literally; the agent's name without regard to
    // case), or -1.
    int findFirst(Criterion criterion, const QString &prefix) const;

    // Display patterns: "00000-0" for the agent number, "##-########-#" for the CUIT.
    static QString formatAgentNumber(const QVariant &value);
    static QString formatCuit(const QVariant &value);
    // The agent number from the grid's column 0 text: its first five
    // characters followed by its last one (drops the display hyphen).
    static QString agentNumberFromGridText(const QString &text);

    static constexpr int WindowRows = 128;

  signals:
    // A window of rows could not be read while the view asked for it. Emitted
    // once until the next refresh; the rows show empty meanwhile.
    void readFailed(int number, const QString &description, const QString &detail);

  public:
    // Matches of a name or CUIT prefix past which a search looks for the
    // first one in key order instead of through the field's index.
    static constexpr int ScanFirstRows = 2048;

  private:
    const Row *rowAt(int row) const;
    QVector<Row> fetchWindow(int window) const;
    int rowOfKey(const QString &key) const;

    AgentList list_;
    AgentKeys keys_;
    int rows_ = 0;
    mutable QHash<int, QVector<Row>> windows_;
    mutable QList<int> recent_; // most recently used window first
    mutable bool failureReported_ = false;
};

} // namespace reten
