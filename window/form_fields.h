// SPDX-License-Identifier: GPL-3.0-or-later
// The window's three input fields seen through the calculation's input operations.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "list_items.h"

namespace depreciation {

class FormFields final : public InputFields {
 public:
  FormFields(const QLineEdit& purchaseDate, const QLineEdit& value, const QComboBox& lifeTime)
      : purchaseDate_(purchaseDate), value_(value), lifeTime_(lifeTime) {}

  std::string PurchaseDateText() override { return purchaseDate_.text().toStdString(); }
  std::string ValueText() override { return value_.text().toStdString(); }
  std::string LifeTimeText() override { return lifeTime_.currentText().toStdString(); }

 private:
  const QLineEdit& purchaseDate_;
  const QLineEdit& value_;
  const QComboBox& lifeTime_;
};

}  // namespace depreciation
