#pragma once
// The alliance fund analyzer: loads the game's alliance-funds CSV file and shows each
// member's net payment, sorted by name or by amount.

#include <QWidget>

#include <functional>
#include <memory>
#include <span>

#include "core/FundOrder.h"
#include "platform/FundFile.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace dudi {

class BackgroundFundLoad;
class FundTableModel;

struct FundFormServices {
    /// Asks the user for the file to load, offering the files that match filter; an empty
    /// text when the user cancels.
    std::function<QString(QWidget* parent, const QString& filter)> chooseFile;
    /// Asks the user where to save a file of the kind filter names; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& filter)> chooseSaveFile;
    /// Tells the user, and waits for an answer, that a file could not be loaded.
    std::function<void(QWidget* parent, const QString& text)> showError;
    /// The order of names in the user's locale. Called on the reading thread as well, so each
    /// call makes an order of its own.
    std::function<NameOrder()> order;
    /// Reads the file at path; runs on the reading thread, keeps progress up to date and
    /// honours its cancellation.
    std::function<FundFileLoad(const QString& path, FundLoadProgress& progress)> load;
};

/// The file dialog, a message box, the user's locale and the files on disk (regular files
/// only: a device or a pipe has no place in a file chooser's answer).
FundFormServices systemFundFormServices();

class Tfundform : public QWidget {
    Q_OBJECT

public:
    explicit Tfundform(FundFormServices services, QWidget* parent = nullptr);
    ~Tfundform() override;

    /// Starts loading the file the user chooses; the table changes when the reading ends.
    void Button1Click();
    /// Stops the reading under way; the table stays as it was.
    void cancelLoad();
    bool loading() const;
    void StringGrid1DblClick();
    /// Sorts by a column as a double-click on one of its cells does.
    void sortByColumn(int column);
    /// Puts the selected rows on the clipboard as CSV, as `--funds` prints them.
    void copySelectedRows();
    /// Writes the table, in its present order, to a file the user chooses: the bytes that
    /// `--funds` prints for that order.
    void saveAsCsv();
    /// Does nothing unless keys name each column once.
    void SortGrid(std::span<const int> keys, bool numeric);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAnchored();
    void addTableActions();
    void setHint(const QString& text);
    void showLoading(bool loading);
    void watchLoad();
    void loadEnded(FundFileLoad load);

    FundFormServices m_services;
    NameOrder m_order;
    FundTableModel* m_table = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* StringGrid1 = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_watch = nullptr;
    std::unique_ptr<BackgroundFundLoad> m_load;
    QString m_loadPath;
    QString m_hintBefore;
};

} // namespace dudi
