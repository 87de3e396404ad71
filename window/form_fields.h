// SPDX-License-Identifier: GPL-3.0-or-later
// The window's three input fields seen through the calculation's input operations. Every read
// takes the field's current text; the conversion to the calculation's text is kept while the
// field's text stays the same, as it does through a run.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <string>

#include "schedule/list_items.h"

namespace depreciation {

class FormFields final : public InputFields {
 public:
  FormFields(const QLineEdit& purchaseDate, const QLineEdit& value, const QComboBox& lifeTime)
      : purchaseDate_(purchaseDate), value_(value), lifeTime_(lifeTime) {}

  std::string PurchaseDateText() override { return purchaseDateText_.Of(purchaseDate_.text()); }
  std::string ValueText() override { return valueText_.Of(value_.text()); }
  std::string LifeTimeText() override { return lifeTimeText_.Of(lifeTime_.currentText()); }

 private:
  // A field's text as the calculation reads it, converted again only when the text changed.
  class Converted {
   public:
    const std::string& Of(const QString& text) {
      if (!converted_ || text != source_) {
        source_ = text;
        text_ = text.toStdString();
        converted_ = true;
      }
      return text_;
    }

   private:
    QString source_;
    std::string text_;
    bool converted_ = false;
  };

  const QLineEdit& purchaseDate_;
  const QLineEdit& value_;
  const QComboBox& lifeTime_;
  Converted purchaseDateText_;
  Converted valueText_;
  Converted lifeTimeText_;
};

}  // namespace depreciation
