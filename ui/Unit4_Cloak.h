#pragma once
// The cloaking calculator window: chances to stay hidden per terrain for a ship, a skill and a
// cloaking device.

#include <QWidget>

#include "core/LocaleFacts.h"

class QLabel;
class QLineEdit;
class QSlider;
class QTableWidget;

namespace dudi {

class Tcloak_frm : public QWidget {
    Q_OBJECT

public:
    /// locale gives the decimal separator for reading the edits and writing the table.
    explicit Tcloak_frm(LocaleFacts locale, QWidget* parent = nullptr);

    /// The track bar moved: name the device and recompute.
    void CDev_barChange();
    /// Either edit changed: rewrite the whole table.
    void CloakSkillBoxChange();

private:
    void FormCreate();

    const LocaleFacts m_locale;
    QLabel* Label1 = nullptr;
    QLineEdit* ShipSizeBox = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* CloakSkillBox = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* CDev_bar = nullptr;
    QLabel* CDev_lbl = nullptr;
    QTableWidget* CloakData = nullptr;
};

} // namespace dudi
