#pragma once
// The about box: the program's name, its change history and the way to the debug window.

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace dudi {

class Tform4_aboutbox : public QWidget {
    Q_OBJECT

public:
    /// openDebugWindow shows the debug window when the player asks for it.
    explicit Tform4_aboutbox(std::function<void()> openDebugWindow, QWidget* parent = nullptr);

    void Button1Click();
    void debug_btnClick();

private:
    std::function<void()> m_openDebugWindow;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* debug_btn = nullptr;
};

} // namespace dudi
