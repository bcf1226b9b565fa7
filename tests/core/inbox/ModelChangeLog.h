/*
 * Records the change signals of an item model and reads one role out of its rows, so a test can
 * compare both what was announced and what is shown. Counting starts when the log is constructed,
 * so it belongs after the model's set-up.
 */
#pragma once

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace zelk::test {

// Counts each kind of change a list model announces.
struct ModelChangeLog {
    explicit ModelChangeLog(QAbstractItemModel& model)
        : resets(&model, &QAbstractItemModel::modelReset)
        , inserts(&model, &QAbstractItemModel::rowsInserted)
        , removes(&model, &QAbstractItemModel::rowsRemoved)
        , moves(&model, &QAbstractItemModel::rowsMoved)
        , updates(&model, &QAbstractItemModel::dataChanged) {}

    QString summary() const {
        // The numbers count signals, not rows: one dataChanged spanning five rows adds 1 to
        // update.
        return QStringLiteral("reset %1 insert %2 remove %3 move %4 update %5")
            .arg(resets.size())
            .arg(inserts.size())
            .arg(removes.size())
            .arg(moves.size())
            .arg(updates.size());
    }

    QSignalSpy resets, inserts, removes, moves, updates;
};

// The value of `role` in every row, top to bottom.
inline QStringList columnOf(const QAbstractItemModel& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, 0), role).toString();
    return values;
}

} // namespace zelk::test
