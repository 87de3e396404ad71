// The window's own texts: captions, headings, the life-time entries and the widest date text.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace depreciation {

inline const QString kWindowCaption = QStringLiteral("Depreciation");
inline const QString kCalculateCaption = QStringLiteral("Calulate");
inline const QString kLabel1Caption = QStringLiteral("Purchase Date");
inline const QString kLabel2Caption = QStringLiteral("Value");
inline const QString kLabel3Caption = QStringLiteral("LifeTime(Year)");
inline const QString kLabel4Caption = QStringLiteral("dd/mm/yyyy");
inline const QString kInitialLifeTime = QStringLiteral("5");
inline const QStringList kLifeTimeEntries{"3", "5", "10", "15", "20"};
inline const std::array<QString, 6> kHeadings{"Year",         "B/F",        "Day",
                                              "Depreciation", "Accumulate", "C/F"};
// A date as typed in full, with the widest digits of the usual fonts.
inline const QString kWidestDateText = QStringLiteral("28/08/2008");

}  // namespace depreciation
