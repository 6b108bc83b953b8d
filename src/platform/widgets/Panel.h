#pragma once
// A plain container that tells its owner when it has been resized, after
// its layout (the anchors) has placed the children anew.
#include <QWidget>
#include <functional>

class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* Parent = nullptr) : QWidget(Parent) {}

  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};
