/*
 * Passes the resize to QWidget, then calls OnResize if set.
 */
#include "platform/widgets/Panel.h"

#include <QResizeEvent>

void TPanel::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (OnResize) OnResize();
}
