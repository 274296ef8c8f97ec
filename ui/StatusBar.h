#pragma once
// The window's status line, 19 pixels high: panel 0 on the left, 150 pixels
// wide, holds whatever is placed on it (the progress bar); panel 1 takes the
// rest up to the size grip and shows a text.
#include <QStatusBar>

class QLabel;

namespace orbel {

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;
    static constexpr int kPanel0Width = 150;

    explicit TStatusBar(QWidget* parent);

    void SetPanelText(const QString& text);
    QString PanelText() const;
    QRect Panel1Rect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* panel1_;
};

}  // namespace orbel
