#pragma once
// Opens the options dialog and the tool windows clear of the bar, and keeps where the player
// moves each of them in the settings record, so that it reopens there.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace dudi {

/// A window position as the settings keep it ("412,300"); nothing for a text that is not one.
std::optional<QPoint> positionFromText(const std::string& text);
std::string positionText(QPoint position);

class WindowPlacer : public QObject {
    Q_OBJECT

public:
    /// barOuter tells where the bar stands with its frame, in desktop coordinates.
    explicit WindowPlacer(std::function<QRect()> barOuter, QObject* parent = nullptr);

    /// The window's present position becomes its designed one (a window already managed stays
    /// as it is); stored is the setting that
    /// holds where the player left it (empty when never moved), read at each opening and
    /// written when the window closes after a move.
    void manage(QWidget* window, std::string* stored);
    /// Shows a hidden window at its place; an open one is only brought forward.
    void show(QWidget* window);
    /// Writes where each open window stands that the player has moved (before the settings
    /// are saved at the end).
    void recordOpenWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Managed {
        QPoint designed;
        std::string* stored = nullptr;
        std::optional<QPoint> placedAt;
    };
    void record(QWidget* window, const Managed& managed);

    std::function<QRect()> m_barOuter;
    QHash<QWidget*, Managed> m_windows;
};

} // namespace dudi
