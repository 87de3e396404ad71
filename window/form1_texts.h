// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own texts: captions, headings, the life-time entries and the widest date text.
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

#include "schedule/field_names.h"
#include "schedule/schedule_columns.h"

namespace depreciation {

inline const QString kWindowCaption = QStringLiteral("Depreciation");
inline const QString kCalculateCaption = QStringLiteral("Calulate");
inline const QString kLabel1Caption = QStringLiteral("Purchase Date");
inline const QString kLabel2Caption = QStringLiteral("Value");
inline const QString kLabel3Caption = QStringLiteral("LifeTime(Year)");
inline const QString kLabel4Caption = QStringLiteral("dd/mm/yyyy");
inline const QString kInitialLifeTime = QString::fromUtf8(
    kDefaultLifeTimeText.data(), static_cast<qsizetype>(kDefaultLifeTimeText.size()));
inline const QStringList kLifeTimeEntries{"3", "5", "10", "15", "20"};
// The heading of a column of the schedule list.
inline QString HeadingText(std::size_t column) {
  const std::string_view heading = kScheduleColumns.at(column).heading;
  return QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
}

// What each column's heading stands for, shown when the pointer rests on it.
inline const QStringList kHeadingToolTips{"Year",
                                          "Brought forward",
                                          "Days counted",
                                          "Depreciation charged",
                                          "Accumulated depreciation",
                                          "Carried forward"};
inline const QString kListAccessibleName = QStringLiteral("Schedule");

// A date as typed in full, with the widest digits of the usual fonts.
inline const QString kWidestDateText = QStringLiteral("28/08/2008");

}  // namespace depreciation
