#pragma once
// The about box: the program's name, its change history and the way to the debug window.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace dudi {

class Tdebug_window;

class Tform4_aboutbox : public QWidget {
    Q_OBJECT

public:
    /// debugWindow must outlive the box.
    explicit Tform4_aboutbox(Tdebug_window& debugWindow, QWidget* parent = nullptr);

    void Button1Click();
    void debug_btnClick();

private:
    Tdebug_window& m_debugWindow;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* debug_btn = nullptr;
};

} // namespace dudi
