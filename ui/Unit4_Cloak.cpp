/*
 * Builds the cloaking calculator window: two edits for ship size and skill, a slider that picks a
 * cloaking device, and a read-only grid with one row per terrain and two result columns. Any
 * change to the edits or the slider ends in CloakSkillBoxChange. It passes the raw edit text, the
 * slider position and the locale to cloakTable and copies the result into the grid. Moving the
 * slider first renames the device label. The grid's items are made once, and later only their text
 * changes.
 */
#include "ui/Unit4_Cloak.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>

#include "core/CloakCalculator.h"
#include "ui/CalculatorParts.h"

namespace dudi {
namespace {

// One size serves the result columns, the header height and the row-header width, so the terrain
// names get the same 64 pixels as each result column.
constexpr int kCellWidth = 64;
constexpr int kCellHeight = 24;

// The terrains down the side and the two columns across the top are the grid's fixed cells.
QTableWidget* makeCloakGrid(QWidget* parent) {
    // There is one row per entry of kTerrains. CloakSkillBoxChange reads table.rows by these same
    // row numbers, so the table must have at least that many rows.
    auto* grid = new QTableWidget(static_cast<int>(kTerrains.size()), 2, parent);
    grid->setObjectName(QStringLiteral("CloakData"));
    grid->setAccessibleName(QStringLiteral("Cloaking results"));
    grid->setAccessibleDescription(QStringLiteral("Chance to stay hidden on each terrain"));
    grid->setGeometry(8, 104, 209, 185);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of walking its cells.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setCornerButtonEnabled(false);
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    grid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    grid->horizontalHeader()->setFixedHeight(kCellHeight);
    grid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    grid->verticalHeader()->setFixedWidth(kCellWidth);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every cell and header gets an item here because the update code calls item() and the
    // header-item getters and sets text without checking for null. Leaving out ItemIsEditable
    // keeps the cells read-only.
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem);
        for (int row = 0; row < grid->rowCount(); ++row) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid->setItem(row, column, item);
        }
    }
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setVerticalHeaderItem(row, new QTableWidgetItem);
    return grid;
}

} // namespace

Tcloak_frm::Tcloak_frm(LocaleFacts locale, QWidget* parent)
    : QWidget(parent), m_locale(std::move(locale)) {
    setUpCalculatorWindow(this, "cloak_frm", QStringLiteral("Cloaking Calculator"), QSize(222, 292),
                          QPoint(223, 163));

    // Created in tab order: skill, table, size, device.
    Label2 = autoSizeLabel(this, "Label2", QStringLiteral("Skill"), QPoint(112, 8),
                           QStringLiteral("Skill"));
    CloakSkillBox =
        captionedEdit(this, "CloakSkillBox", QRect(112, 24, 105, 21), QStringLiteral("0"), Label2);
    CloakData = makeCloakGrid(this);
    Label1 =
        autoSizeLabel(this, "Label1", QStringLiteral("Size"), QPoint(8, 8), QStringLiteral("Size"));
    ShipSizeBox =
        captionedEdit(this, "ShipSizeBox", QRect(8, 24, 97, 21), QStringLiteral("0"), Label1);
    Label3 = autoSizeLabel(this, "Label3", QStringLiteral("Cloaking Device"), QPoint(16, 56),
                           QStringLiteral("Cloaking Device"));
    CDev_bar = new QSlider(Qt::Horizontal, this);
    CDev_bar->setObjectName(QStringLiteral("CDev_bar"));
    CDev_bar->setAccessibleDescription(QStringLiteral("Cloaking Device"));
    CDev_bar->setGeometry(104, 48, 118, 33);
    // The slider has one position per device, 0 to kCloakDevicePositions - 1. A page step of 1
    // makes PageUp and clicks on the groove move one device at a time.
    CDev_bar->setRange(0, kCloakDevicePositions - 1);
    CDev_bar->setPageStep(1);
    CDev_bar->setTickPosition(QSlider::TicksBelow);
    CDev_bar->setTickInterval(1);
    Label3->setBuddy(CDev_bar);
    CDev_lbl = autoSizeLabel(this, "CDev_lbl", QStringLiteral("CDev_lbl"), QPoint(24, 80),
                             QStringLiteral("Fitted cloaking device"));

    // Both edits feed the same slot. textChanged also fires on setText, so the defaults set in
    // FormCreate already recompute the table.
    connect(ShipSizeBox, &QLineEdit::textChanged, this, &Tcloak_frm::CloakSkillBoxChange);
    connect(CloakSkillBox, &QLineEdit::textChanged, this, &Tcloak_frm::CloakSkillBoxChange);
    connect(CDev_bar, &QSlider::valueChanged, this, &Tcloak_frm::CDev_barChange);
    FormCreate();
}

// Each setText recomputes the table. The last call is still needed: the slider has stayed at 0 and
// sent no valueChanged, so without it the label would still show its placeholder text.
void Tcloak_frm::FormCreate() {
    ShipSizeBox->setText(QStringLiteral("33"));
    CloakSkillBox->setText(QStringLiteral("10"));
    CDev_barChange();
}

void Tcloak_frm::CDev_barChange() {
    // The label is fitted to the new device name before the table is recomputed.
    CDev_lbl->setText(QString::fromStdString(cloakingDeviceName(CDev_bar->value())));
    fitToText(CDev_lbl);
    CloakSkillBoxChange();
}

void Tcloak_frm::CloakSkillBoxChange() {
    const CloakTable table =
        cloakTable(ShipSizeBox->text().toStdString(), CloakSkillBox->text().toStdString(),
                   CDev_bar->value(), m_locale);
    // Both header texts are written again on every update.
    CloakData->horizontalHeaderItem(0)->setText(QString::fromLatin1(kSingleHeader));
    CloakData->horizontalHeaderItem(1)->setText(QString::fromLatin1(kTripleHeader));
    // An edit that cannot be read leaves no table behind: the first row says why, across
    // both columns.
    CloakData->clearSpans();
    if (!table.problem.empty())
        CloakData->setSpan(0, 0, 1, 2);
    for (int row = 0; row < CloakData->rowCount(); ++row) {
        const auto& cells = table.rows[static_cast<std::size_t>(row)];
        CloakData->verticalHeaderItem(row)->setText(
            QString::fromLatin1(kTerrains[static_cast<std::size_t>(row)].name));
        // When there is a problem, row 0 column 0 shows it instead of a result. Column 1 still
        // gets its text, but that text lies under the span.
        CloakData->item(row, 0)->setText(QString::fromStdString(
            row == 0 && !table.problem.empty() ? table.problem : cells.single));
        CloakData->item(row, 1)->setText(QString::fromStdString(cells.triple));
    }
}

} // namespace dudi
