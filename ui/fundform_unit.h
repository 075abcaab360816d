#pragma once
// The alliance fund analyzer: loads the game's alliance-funds CSV file and shows each
// member's net payment, sorted by name or by amount.

#include <QWidget>

#include <functional>
#include <span>

#include "core/FundOrder.h"

class QLabel;
class QPushButton;
class QTableView;

namespace dudi {

class FundTableModel;

struct FundFormServices {
    /// Asks the user for the file to load, offering the files that match filter; an empty
    /// text when the user cancels.
    std::function<QString(QWidget* parent, const QString& filter)> chooseFile;
    /// Tells the user, and waits for an answer, that a file could not be loaded.
    std::function<void(QWidget* parent, const QString& text)> showError;
    /// The order of names.
    TextCollation collate;
};

/// The file dialog, a message box and the user's locale.
FundFormServices systemFundFormServices();

class Tfundform : public QWidget {
    Q_OBJECT

public:
    explicit Tfundform(FundFormServices services, QWidget* parent = nullptr);

    void Button1Click();
    void StringGrid1DblClick();
    /// Does nothing unless keys name each column once.
    void SortGrid(std::span<const int> keys, bool numeric);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAnchored();
    void setHint(const QString& text);

    FundFormServices m_services;
    FundTableModel* m_table = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* StringGrid1 = nullptr;
};

} // namespace dudi
