// "Animácia → Fyzika…": the dialog sets the scene's model and numbers as one
// undo entry, refuses a number out of range with its reason and keeps the
// scene's settings on Cancel; F4 of a file of other settings says so.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "MoonPhysics.h"
#include "WindowTestSupport.h"
#include "scene/Physics.h"
#include "window/inspector/InspectorWindow.h"
#include "window/physics/PhysicsDialog.h"
#include "window/plot/PlotWindow.h"

namespace {

class PhysicsWindow : public TWindowTest {
 protected:
  // Opens the dialog from the menu; Fill works on it once it is up and
  // says whether it is left open to be answered again.
  void Open(const std::function<void(TPhysicsDialog&)>& Fill) {
    bool Seen = false;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      auto* Dialog = dynamic_cast<TPhysicsDialog*>(QApplication::activeModalWidget());
      if (Dialog == nullptr || Seen) return;
      Seen = true;
      Fill(*Dialog);
      if (Dialog->isVisible()) Dialog->reject();
    });
    Poll.start();
    ClickMenuItem(Qt::Key_A, Form().Fyzika1);
    EXPECT_TRUE(Seen) << "the dialog came up";
  }
  static QLineEdit* Field(TPhysicsDialog& Dialog, TPhysicsQuantity Quantity) {
    return Dialog.Numbers[std::size_t(Quantity)];
  }
};

}  // namespace

TEST_F(PhysicsWindow, TheDialogSetsTheTextbookModelAsOneUndoEntry) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  Open([&](TPhysicsDialog& Dialog) {
    EXPECT_EQ(Dialog.Model->currentIndex(), 0);
    EXPECT_FALSE(Field(Dialog, TPhysicsQuantity::Gravity)->isEnabled()) << "the original model has no numbers";
    EXPECT_EQ(Field(Dialog, TPhysicsQuantity::Gravity)->text(), "9.81");
    Dialog.Model->setCurrentIndex(1);
    EXPECT_TRUE(Field(Dialog, TPhysicsQuantity::Gravity)->isEnabled());
    // The presets, in order: Zem, Mesiac, Mars, Jupiter, bez gravitácie.
    QStringList Presets;
    for (int I = 1; I < Dialog.Presets->count(); ++I) Presets << Dialog.Presets->itemText(I);
    EXPECT_EQ(Presets, QStringList({"Zem 9.81", "Mesiac 1.62", "Mars 3.71", "Jupiter 24.79", "bez gravitácie 0"}));
    Dialog.Presets->activated(2);
    EXPECT_EQ(Field(Dialog, TPhysicsQuantity::Gravity)->text(), "1.62");
    Field(Dialog, TPhysicsQuantity::SpringConstant)->setText("12.5");
    Field(Dialog, TPhysicsQuantity::Damping)->setText(" 0.25 ");
    // A comma reads as the decimal separator too, as in every number field.
    Field(Dialog, TPhysicsQuantity::Restitution)->setText("0,5");
    Field(Dialog, TPhysicsQuantity::Scale)->setText("40");
    Dialog.accept();
    EXPECT_FALSE(Dialog.isVisible());
  });
  EXPECT_EQ(Scene().Physics(), MoonPhysics());
  EXPECT_TRUE(Form().Spat1->text().contains("zmena nastavení fyziky")) << Form().Spat1->text().toStdString();
  const int Before = Form().Document().History().Count();

  // Opened again, the dialog shows the scene's; the same settings again make
  // no entry.
  Open([&](TPhysicsDialog& Dialog) {
    EXPECT_EQ(Dialog.Model->currentIndex(), 1);
    EXPECT_EQ(Field(Dialog, TPhysicsQuantity::Scale)->text(), "40");
    Dialog.accept();
  });
  EXPECT_EQ(Form().Document().History().Count(), Before);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Scene().Physics(), TPhysicsSettings{});
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Scene().Physics(), MoonPhysics());
}

TEST_F(PhysicsWindow, ANumberThatDoesNotDoKeepsTheDialogOpenWithItsReason) {
  struct TCase {
    TPhysicsQuantity Quantity;
    const char* Typed;
    const char* Reason;
  };
  const TCase Cases[] = {
      {TPhysicsQuantity::Gravity, "150", "g (gravitačné zrýchlenie) musí byť od 0 do 100 m/s², nie 150."},
      {TPhysicsQuantity::Restitution, "-0.5", "e (koeficient odrazu) musí byť od 0 do 1, nie -0.5."},
      {TPhysicsQuantity::SpringConstant, "tuhá", "k (tuhosť pružín): „tuhá“ nie je platné reálne číslo."},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Open([&](TPhysicsDialog& Dialog) {
      Dialog.Model->setCurrentIndex(1);
      Field(Dialog, Case.Quantity)->setText(QString::fromUtf8(Case.Typed));
      Dialog.accept();
      EXPECT_TRUE(Dialog.isVisible());
      EXPECT_TRUE(Dialog.Error->isVisible());
      EXPECT_EQ(Dialog.Error->text().toStdString(), Case.Reason);
      EXPECT_EQ(Dialog.focusWidget(), Field(Dialog, Case.Quantity)) << "the field to mend is focused";
    });
    EXPECT_EQ(Scene().Physics(), TPhysicsSettings{}) << "cancelled, the scene keeps its own";
    EXPECT_EQ(Form().Document().History().Count(), 0);
  }
}

TEST_F(PhysicsWindow, LoadingToTheVerticesAFileOfOtherSettingsSaysTheSceneKeepsItsOwn) {
  const QString FileName = TempPath("mesiac.txt");
  WriteBytes(FileName, QByteArray::fromStdString(MoonRecord + "%300#100#1#0#0#0#\r\n"));
  Dialogs.ExpectFile(FileName);
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F4);
  ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
  EXPECT_EQ(Dialogs.MessageTexts()[0].toStdString(),
            "Súbor „mesiac.txt“ má iné nastavenia fyziky (učebnicový model (k = 12.5 N/m, g = 1.62 m/s², "
            "b = 0.25 1/s, e = 0.5, S = 40 px/m)). Scéna si ponechala svoje: pôvodný model.");
  EXPECT_EQ(Scene().Physics(), TPhysicsSettings{});
  EXPECT_EQ(Scene().Particles().size(), 1u);

  // F3 takes them, without a word.
  Dialogs.ClearSeen();
  Dialogs.ExpectFile(FileName);
  Key(Qt::Key_F3);
  EXPECT_TRUE(Dialogs.MessageTexts().isEmpty());
  EXPECT_EQ(Scene().Physics(), MoonPhysics());
}

TEST_F(PhysicsWindow, UnderTheTextbookModelTheInspectorShowsSIValuesForcesAndEnergies) {
  // A fixed vertex and a 2 kg one 150 px below it on a spring of rest 100:
  // 0.5 m stretched, 1.5 m above the ground line, moving at 1 m/s.
  Scene().AddParticle(MakeVector(100, 200), MakeVector(0, 0), 0);
  Scene().AddParticle(MakeVector(100, 350), MakeVector(0.5, 0), 2);
  Scene().AddSpring(0, 1, 100);
  Scene().AddSpring(1, 0, 100);
  Scene().Draw();
  ChooseMode(Form().RadioButton4);
  Click(100, 350);
  Key(Qt::Key_F7);
  TInspectorWindow& Inspector = *Form().Inspector;
  ASSERT_TRUE(WaitFor([&] { return Inspector.isVisible(); }));
  Inspector.Refresh();
  EXPECT_FALSE(Inspector.Energies->isVisible()) << "the original model has no SI values";
  EXPECT_FALSE(Inspector.SIValues->isVisible());
  EXPECT_EQ(Inspector.Springs->columnCount(), 4);

  Form().Document().SetPhysics(NewtonPhysics());
  Inspector.Refresh();
  EXPECT_TRUE(Inspector.Energies->isVisible());
  // Kinetic 2 · 1² / 2; gravitational 2 · 9.81 · 1.5 (the fixed vertex has
  // no mass); elastic 50 · 0.5² / 2.
  EXPECT_EQ(Inspector.Energies->text().toStdString(),
            "Energia [J]: kinetická 1, gravitačná 29.43, pružnosti 6.25, celková 36.68");
  EXPECT_EQ(Inspector.SIValues->text().toStdString(),
            "Poloha [m]: 1, 3.5 (1.5 nad zemou)\nRýchlosť [m/s]: 1, 0 (veľkosť 1)");
  ASSERT_EQ(Inspector.Springs->columnCount(), 5);
  EXPECT_EQ(Inspector.Springs->horizontalHeaderItem(TInspectorWindow::ForceColumn)->text(), "Sila [N]");
  EXPECT_EQ(Inspector.Springs->item(0, TInspectorWindow::ForceColumn)->text(), "25");

  Key(Qt::Key_Z, Qt::ControlModifier);
  Inspector.Refresh();
  EXPECT_FALSE(Inspector.Energies->isVisible());
  EXPECT_EQ(Inspector.Springs->columnCount(), 4);
}

TEST_F(PhysicsWindow, UnderTheTextbookModelThePlotRecordsTheEnergiesInJoules) {
  Scene().AddParticle(MakeVector(100, 200), MakeVector(0, 0), 0);
  Scene().AddParticle(MakeVector(100, 350), MakeVector(0, 0), 2);
  Scene().AddSpring(0, 1, 100);
  Scene().AddSpring(1, 0, 100);
  TPlotWindow& Plot = *Form().Plot;
  Key(Qt::Key_F8);
  ASSERT_TRUE(WaitFor([&] { return Plot.isVisible(); }));
  for (int Q = TPlotWindow::qGravitationalEnergy; Q < TPlotWindow::QuantityCount; ++Q)
    EXPECT_FALSE(Plot.Shows[Q]->isVisibleTo(&Plot)) << Q;
  Key(Qt::Key_F6);
  ASSERT_EQ(Plot.Rows().size(), 1u);
  EXPECT_TRUE(std::isnan(Plot.Rows()[0].TotalEnergy));

  Form().Document().SetPhysics(NewtonPhysics());
  for (int I = 0; I < 3; ++I) Key(Qt::Key_F6);
  ASSERT_EQ(Plot.Rows().size(), 3u) << "the rows of the other model are forgotten";
  for (int Q = TPlotWindow::qGravitationalEnergy; Q < TPlotWindow::QuantityCount; ++Q)
    EXPECT_TRUE(Plot.Shows[Q]->isVisibleTo(&Plot)) << Q;
  EXPECT_EQ(Plot.Shows[TPlotWindow::qKineticEnergy]->text(), "kinetická energia [J]");
  // Nothing damps and nothing collides: the total holds.
  const TPlotWindow::TRow& Last = Plot.Rows().back();
  EXPECT_NEAR(Last.TotalEnergy, Plot.Rows().front().TotalEnergy, 1e-3);
  EXPECT_DOUBLE_EQ(Last.TotalEnergy, Last.KineticEnergy + Last.GravitationalEnergy + Last.ElasticEnergy);
  const std::string Csv = Plot.CsvText();
  EXPECT_EQ(Csv.substr(0, Csv.find('\n')),
            "time_s,vertex,x_px,y_px,speed_px_per_s,spring_length_px,kinetic_energy_J,gravitational_energy_J,"
            "elastic_energy_J,total_energy_J");
  EXPECT_EQ(std::count(Csv.begin(), Csv.end(), '\n'), 4);
}
