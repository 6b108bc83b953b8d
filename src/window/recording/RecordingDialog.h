#pragma once
// The second question of "Súbor → Nahrať animáciu…", after the file: how
// often a frame is taken, every K ticks of the animation's timer (each
// frame then lasts K x 5 ms).
#include <QDialog>

class QLabel;
class QSpinBox;

class TRecordingDialog : public QDialog {
 public:
  // Every: the K the field starts with.
  TRecordingDialog(QWidget* Parent, int Every);

  int Every() const;

  QSpinBox* EveryTicks;  // K, 1 to 1000
  QLabel* FrameLength;   // "Snímka trvá 20 ms."

 private:
  void UpdateFrameLength();
};
