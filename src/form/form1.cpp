/*
 * Builds the design state of three windows. Form1's constructor creates its timers and then sets
 * captions, colours, fonts, slider ranges, list items and visibility, partly inline and partly
 * through three helpers. Form2 lays out a blue dialog with a prompt, three text rows, a progress
 * bar and four buttons; Form3 shows fixed product lines and one button. Captions with Turkish
 * letters pass through lang::cp1254, since control texts are 8-bit bytes. Every setter notifies
 * the form, but no event handler is bound yet, so setValue and setListIndex run no behaviour here.
 */
#include "form/form1.h"

#include "form/data_channels.h"

#include <string>
#include <utility>

#include "common/codepage.h"

namespace form {

namespace {

// The background of the main menu buttons; kPageButton colours the sub-page buttons, which start
// hidden.
constexpr Color kMenuButton = Color::rgb(0x81, 0xCD, 0xF5);
constexpr Color kPageButton = Color::rgb(0xBB, 0xE0, 0xE3);

// Sets a button's design caption, converted by lang::cp1254 from the UTF-8 literal, along with its
// background and visibility.
void design(Control& c, const char* utf8Caption, Color back, bool visible) {
  c.setText(lang::cp1254(utf8Caption));
  c.setBackColor(back);
  c.setVisible(visible);
}

// Design state of the controls that the language file and the font switch
// name: the captions stay when no language file could be loaded.
void designLanguageControls(Form1& f) {
  // Each pair is a control and its design caption; the loop below walks the table once, so adding
  // a caption here needs no other code.
  const std::pair<Control*, const char*> captions[] = {
      {&f.Frame3, "LAMBDA OKSİJEN SENSÖRÜ"},
      {&f.Command56, "ÇIKIŞ"},
      {&f.Command58, "ÇIKIŞ"},
      {&f.Command19, "ÇIKIŞ"},
      {&f.Command66, "ÇIKIŞ"},
      {&f.Command46, "ÇIKIŞ"},
      {&f.Command27, "ÇIKIŞ"},
      {&f.Command23, "ÇIKIŞ"},
      {&f.Command29, "ÇIKIŞ"},
      {&f.Frame32, "ARAÇ TİPİ && ENJEKTÖRLER"},
      {&f.Label14, "INJECTION TIME"},
      {&f.Frame5, "Eleman Testi"},
      {&f.Command67, "KAYDET"},
      {&f.Command59, "KAYDET"},
      {&f.Command60, "BAŞLA"},
      {&f.Command61, "DURDUR"},
      {&f.Command38, "TEST"},
      {&f.Command57, "KAPAT"},
      {&f.Command68[0], "  İLERİ  >"},
      {&f.Command68[1], "< GERİ"},
      {&f.Command37, "KALİBRE ET"},
      {&f.Command62, "PARAMETERS"},
      {&f.Frame18, "Parameters"},
      {&f.Label37[1], "Hata"},
      {&f.Label37[4], "MAP hatası"},
      {&f.Label37[6], "Yakıt"},
      {&f.Label2[2], "Fakir"},
      {&f.Label2[3], "Fakir"},
      {&f.Label2[4], "Zengin"},
      {&f.Label2[1], "Zengin"},
      {&f.Label42[1], "Yüksüz"},
      {&f.Label42[0], "Yüklü"},
      {&f.Frame19, "BENZİN Rölanti Yüksüz"},
      {&f.Frame20, "BENZİN Rölanti Yüklü"},
      {&f.Frame24, "GAZ Rölanti Yüklü"},
      {&f.Frame23, "GAZ Rölanti Yüksüz"},
      {&f.Label21[2], "Language"},
      {&f.Label1[2], "DOSY:"},
      {&f.Label1[1], "DF:"},
      {&f.Label1[0], ":DF:"},
      {&f.Label1[3], "ER:"},
      {&f.Option9[0], "Anahtar"},
      {&f.Option9[1], "Elektro - valf"},
      {&f.Label17[2], "P1 sensörü :"},
      {&f.Label17[1], "Enjeksiyon türü :"},
      {&f.Label17[0], "Enjektör tipi :"},
      {&f.Label17[5], "noz"},
      {&f.Frame7, "FROM PETROL TO GAS SWITCHOVER"},
      {&f.Frame8[0], "FROM GAS TO PETROL SWITCHOVER"},
      {&f.Option1[5], "Regulator temp.(C)"},
      {&f.Option1[6], "RPM threshold"},
      {&f.Option1[7], "Benzin+gaz tur sayısı"},
      {&f.Option1[8], "Delay time (s.)"},
      {&f.Option1[9], "Switchover condition"},
      {&f.Check4, "Beeper on switchover"},
      {&f.Option2[0], "Min. rail pressure (mBar)"},
      {&f.Option2[1], "Dead time (s.)"},
      {&f.Option2[2], "TonP threshold kocum (s.)"},
      {&f.Frame9, "FUEL LEVEL INDICATOR"},
      {&f.Option12[0], "Bağlı değil"},
      {&f.Option8[0], "Bağlı değil"},
      {&f.Option12[1], "Bağlı"},
      {&f.Option8[1], "Bağlı"},
      {&f.Option8[2], "OEM"},
      {&f.Frame8[2], "ROLANTİ DÜZENLEYİCİSİ"},
      {&f.Frame8[1], "INJECTOR PREHEATING"},
      {&f.Frame8[3], "SWITCH TO PETROL ON IDLE"},
      {&f.Check1, "Enable"},
      {&f.Check5, "Enable"},
      {&f.Check3, "Enable"},
      {&f.Check6, "Enable"},
      {&f.Check8, "Aktif"},
      {&f.Option6[0], "Aktif eğer RPM küçük"},
      {&f.Option6[1], "Aktif eğer TonP küçük"},
      {&f.Label37[7], "MAP hatası"},
      {&f.Option7[0], "Switch to Petrol RPM"},
      {&f.Frame8[4], "TIP- IN CORRECTION"},
      {&f.Frame8[5], "TIP- OUT CORRECTION"},
      {&f.Option5[0], "DeltaTonP (ms)"},
      {&f.Option5[1], "Enrichment (%)"},
      {&f.Option10[1], "Enrichment (%)"},
      {&f.Option5[2], "Stay time (s)"},
      {&f.Option10[2], "Stay time (s)"},
      {&f.Option5[3], "Resolving time (s)"},
      {&f.Option10[3], "Resolving time (s)"},
      {&f.Option10[0], "DeltaRPM (RPM/s)"},
      {&f.Option7[2], "Return to GAS delay (s)"},
      {&f.Label17[3], "Enjeksiyon gecikmesi (ms) :"},
      {&f.Label17[4], "Silindir sayısı :"},
      {&f.Command69, "Otom.- Belirle"},
      {&f.Frame6, "ENJEKSİYON TÜRÜ BELİRLEME"},
      {&f.Option4[0], "pik"},
      {&f.Option4[1], "volt"},
      {&f.Label17[9], "Çift uç süresi (ms) "},
      {&f.Label17[10], "Çift uç düzenleyicisi"},
      {&f.Command49, "Önceki Haritayı Yükle"},
      {&f.Command52, "Gaz Haritasını Sil"},
      {&f.Command50, "Haritaları Sil"},
  };
  // Every caption in the table passes through lang::cp1254, whether or not it has Turkish letters.
  for (const auto& [control, caption] : captions) control->setText(lang::cp1254(caption));

  // The page frames start hidden, as do the six frames Frame8(0) to Frame8(5) below.
  for (Control* page : std::initializer_list<Control*>{
           &f.Frame34, &f.Frame1, &f.Frame2, &f.Frame3, &f.Frame4, &f.Frame5, &f.Frame6, &f.Frame7,
           &f.Frame9, &f.Frame11, &f.Frame12, &f.Frame13, &f.Frame14, &f.Frame18, &f.Frame32})
    page->setVisible(false);
  for (int i = 0; i <= 5; ++i) f.Frame8[i].setVisible(false);
  // The expert view shows the status word and enlarges these frames.
  f.Text6[16].setVisible(false);
  f.Label23[16].setVisible(false);
  // Only the heights are given, in twips: 8775, 4575 and 5535, that is 585, 305 and 369 pixels;
  // left, top and width are 0.
  f.Frame32.setGeometry({0, 0, 0, 8775});
  f.Frame25.setGeometry({0, 0, 0, 4575});
  f.Frame18.setGeometry({0, 0, 0, 5535});
}

// Design state of the data page: value boxes light green on black, empty
// graph titles and scales, the warning label of a missing speed signal hidden.
void designLiveControls(Form1& f) {
  for (int i = 0; i <= 16; ++i) {
    // has() skips the indices Text6 does not hold, for which operator[] cannot be used.
    if (!f.Text6.has(i)) continue;
    f.Text6[i].setBackColor(Color::palette(palette::kBlack));
    f.Text6[i].setForeColor(Color::palette(palette::kLightGreen));
  }
  // Captions come from the shared channel and lamp tables, keyed by box and by label index.
  for (const data_channels::Channel& c : data_channels::kChannels)
    f.Label23[c.box].setText(c.caption);
  // A lamp's caption goes to Label23(label), which need not be its box number: box Text6(11) is
  // captioned by Label23(15).
  for (const data_channels::Lamp& l : data_channels::kLamps) f.Label23[l.label].setText(l.caption);
  // The scale labels are small, to fit beside the graphs.
  for (int i = 0; i <= 21; ++i) {
    // Label25 and Label26 get the same blank text and font for every index from 0 to 21.
    for (Label* l : {&f.Label25[i], &f.Label26[i]}) {
      l->setText(" ");
      // Only the end labels, 0 and 21, are bold; the charset is the Turkish one that Font uses by
      // default.
      l->setFont({"Arial", 7.5, i == 0 || i == 21, 162});
    }
  }
  f.Label15[1].setVisible(false);
}
// Design state of the settings, vehicle, detection and lambda pages that no
// language slot names.
void designSettingsControls(Form1& f) {
  // Each of these arrays holds a + button at index 0 and a - button at index 1.
  for (ControlArray<CommandButton>* pair :
       {&f.Command36, &f.Command39, &f.Command42, &f.Command28, &f.Command32, &f.Command34,
        &f.Command21, &f.Command22, &f.Command70}) {
    (*pair)[0].setText("+");
    (*pair)[1].setText("-");
  }
  // Option3(0) to (3) read 1/4, 2/4, 3/4 and 4/4.
  for (int i = 0; i <= 3; ++i) f.Option3[i].setText(std::to_string(i + 1) + "/4");
  f.Label45.setText("V");
  // Between 200 and 20000, arrow clicks step by 200 and track clicks by 2000; HScroll5 stops at
  // 10000, with track steps of 1000.
  f.HScroll4.setRange(200, 20000);
  f.HScroll4.setChanges(200, 2000);
  f.HScroll5.setRange(200, 10000);
  f.HScroll5.setChanges(200, 1000);

  f.Label17[6].setText("Min. TonG  (ms) :");
  // Only this caption needs lang::cp1254, for its dotless i; the ASCII captions around it are
  // stored as typed.
  f.Label17[7].setText(lang::cp1254("Silindir sayısı :"));
  f.Label17[8].setText("V - Motor ");
  // Nozzles 1.50 to 3.95 mm, written with a point and the unit as every other
  // measure in the window.
  for (int i = 0; i < 50; ++i) {
    // i = 0 gives 150, "1.50 mm"; i = 10 gives 200, whose remainder 0 is padded to "2.00 mm"; i =
    // 49 ends at "3.95 mm".
    const int hundredths = 150 + 5 * i;
    const std::string item = std::to_string(hundredths / 100) + "." +
                             (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100) +
                             " mm";
    f.Combo6.addItem(item);
  }

  f.Command30.setText("BASLA");
  f.Command33.setText("OK");
  const char* results[] = {"Enjeksiyon türü:", "Enjeksiyon sırası:", "Silindir sayısı:"};
  // Label44(0) to (2) caption the three detection results.
  for (int i = 0; i <= 2; ++i) f.Label44[i].setText(lang::cp1254(results[i]));

  f.Command53[0].setText("RPM x 2");
  f.Command53[1].setText("RPM / 2");
  f.Label8.setText("RPM");
  f.Text12[3].setText("5.06");
  f.Text12[4].setText("1000");
  f.Text12[5].setText("350");
  f.Label15[0].setText("Fakir");
  f.Label15[2].setText("Sensor volt. ");
  f.Label15[3].setText("mV.");
  f.Label15[4].setText("M.A.P. motor stop (mbar.)");
  // cp1254 is needed here for the ö; the ASCII labels around it are stored as typed.
  f.Label15[7].setText(lang::cp1254("M.A.P. rölanti yüksüz (mbar.)"));
  for (int i : {5, 6}) f.Label15[i].setText("-------");
  for (int i : {8, 9}) f.Label15[i].setText("mV.");
}

}  // namespace

Form1::Form1(platform::EventLoop& loop)
    : Form("Form1"),
      Timer1(loop, "Timer1", 250),
      Timer2(loop, "Timer2", 600),
      Timer3(loop, "Timer3", 250),
      Timer4(loop, "Timer4", 800),
      Timer5(loop, "Timer5", 200),
      Timer6(loop, "Timer6", 300),
      Timer8(loop, "Timer8", 3000),
      Timer9(loop, "Timer9", 1500),
      Timer10(loop, "Timer10", 10),
      Timer11(loop, "Timer11", 20),
      Timer12(loop, "Timer12", 500),
      Timer14(loop, "Timer14", 3000),
      Timer15(loop, "Timer15", 1000),
      Timer16(loop, "Timer16", 10),
      Timer17(loop, "Timer17", 10),
      Timer18(loop, "Timer18", 500),
      Timer19(loop, "Timer19", 100),
      Timer20(loop, "Timer20", 200),
      Timer21(loop, "Timer21", 2000),
      Timer22(loop, "Timer22", 1000),
      TimerFlowTest(loop, "TimerFlowTest", 1000) {
  // The six main menu buttons are visible from the start; apart from them, only ViewerData and
  // CommandReport are visible among the design() calls.
  design(Command1, "PROGRAMLAMA", kMenuButton, true);
  design(Command12, "YAPILANDIRMA", kMenuButton, true);
  design(Command2, "AYARLAR", kMenuButton, true);
  design(Command3, "TESHIS", kMenuButton, true);
  design(Command4, "YARDIMCI ARAÇLAR", kMenuButton, true);
  design(Command5, "ÇIKIŞ", kMenuButton, true);

  // The sub-page buttons start hidden, in the page colour.
  design(Command6, "ADIM ADIM PROGRAMLAMA", kPageButton, false);
  design(Command7, "DOSYADAN PROGRAMLAMA", kPageButton, false);
  design(Command48, "", kPageButton, false);
  design(Command8, "SÜRÜS KONFORU", kPageButton, false);
  design(Command13, "GEÇIS", kPageButton, false);
  design(Command14, "SEVİYE AYARI", kPageButton, false);
  design(Command15, "LAMBDA OKSİJEN SENSÖRÜ", kPageButton, false);
  design(Command31, " ARAÇ TİPİ && ENJEKTÖRLER", kPageButton, false);
  design(Command24, "FABRİKA AYARLARINA DÖN", kPageButton, false);
  design(Command9, "OTOMATIK AYAR", kPageButton, false);
  design(Command10, "MANUEL AYAR", kPageButton, false);
  design(Command11, "YOL AYARI", kPageButton, false);
  design(Command16, "VERI DENETLEME", kPageButton, false);
  design(Command17, "ELEMAN TESTI", kPageButton, false);
  design(Command55, "ENJEKSİYON SÜRELERİ", kPageButton, false);
  design(Command71, "ARIZA", kPageButton, false);
  design(Command65, "ENJEKTÖR AKIŞ TESTİ", kPageButton, false);
  design(Command18, "DIL && İLETİŞİM", kPageButton, false);
  design(Command20, "ECU RESET", kPageButton, false);
  // Recording viewer.
  design(ViewerMenu, "KAYIT İZLEME", kPageButton, false);
  design(ViewerData, "KAYIT İZLEME", kPageButton, true);
  // The viewer's frame stays hidden while its button on the data page shows.
  ViewerFrame.setVisible(false);

  Text1[0].setBackColor(Color::palette(palette::kWhite));
  Text1[0].setForeColor(Color::palette(palette::kBlack));
  // Of the Text1 boxes, only those not listed here stay visible; box 0 is black on white.
  for (int i : {1, 2, 10, 11, 12, 13, 14, 15}) Text1[i].setVisible(false);
  ProgressBar1.setVisible(false);

  // --- Injector layout ---
  for (int i = 0; i <= 3; ++i) {
    // i = 0 to 3 names petrol injectors 1 to 4 in Label4 and 5 to 8 in Label5.
    Label4[i].setText("PETROL INJ. " + std::to_string(i + 1));
    Label5[i].setText("PETROL INJ. " + std::to_string(i + 5));
  }

  designSettingsControls(*this);
  Label6.setText("(ms.)");
  // Option9(2) to (9) read "1. gaz enj." to "8. gaz enj."; Option9(0) and (1) get their captions
  // from the language table.
  for (int i = 2; i <= 9; ++i) Option9[i].setText(std::to_string(i - 1) + ". gaz enj.");

  // --- Controller values page ---
  Command41.setText("CONTROLLER VALUES");
  Frame25.setVisible(false);
  Label92.setText("CONTROLLER VALUES");
  const char* captions[] = {"Düzeltme hızı :", "Data n. :", "Kp :", "Hata :", "RO :"};
  const char* contents[] = {"50", "20", "0.7", "4", "10000"};
  // captions[i] and contents[i] pair up by index across Label73 and Text37.
  for (int i = 0; i <= 4; ++i) {
    Label73[i].setText(lang::cp1254(captions[i]));
    Text37[i].setText(contents[i]);
  }
  Label93[0].setText("%");
  Label93[1].setText("%");
  HScroll6.setRange(10, 100);
  HScroll6.setChanges(2, 10);
  // The range is set before the value. The start value of 50 is the same as Text37(0); setValue
  // also calls onChange, which is still unbound, so nothing else runs.
  HScroll6.setValue(50);
  HScroll3.setRange(1, 10);
  // This starts at 4, the same as Text37(3).
  HScroll3.setValue(4);
  Command40.setText("OK");

  // --- Calibration screen ---
  const std::pair<Control*, const char*> calibrationCaptions[] = {
      {&Label38[6], "RPM"},
      {&Label37[0], "TonP."},
      {&Label37[3], "MAP"},
      {&Label37[5], "T su. "},
      {&Label37[2], "DeltaP."},
      {&Label37[8], "TonP. (B2)"},
      {&Label40[0], "%"},
      {&Label40[1], "%"},
      {&Label40[2], "%"},
      {&Label40[3], "%"},
      {&Command63, "BENZIN"},
      {&Command43, ">>"},
      {&Command44, ">>"},
      {&Label41[0], "Tonb."},
      {&Label41[1], "M.A.P."},
      {&Label41[2], "Vbatt."},
      {&Label41[3], "RPM"},
      {&Label64[0], "TonP rolanti"},
      {&Label64[1], "TonP rolanti (B2) "},
      {&Label54[2], "M2"},
      {&Label54[3], "Q2"},
      {&Label54[4], "M"},
      {&Label54[5], "Q"}};
  for (const auto& [control, caption] : calibrationCaptions)
    control->setText(lang::cp1254(caption));
  // The status line is read from a distance: large, white on blue.
  Label3.setFont({"Arial", 14, true, 162});
  Label3.setForeColor(Color::palette(palette::kWhite));
  Label3.setBackColor(Color::palette(palette::kBlue));
  for (Label* ok : {&Label55, &Label56, &Label61, &Label29}) ok->setFont({"Arial", 18, true, 162});
  for (int i = 0; i <= 10; ++i) Text21[i].setFont({"Arial", 12, true, 162});
  // The cylinder boxes, on petrol.
  for (int i = 0; i <= 7; ++i) {
    // Text22(0) to (7) are numbered 1 to 8 and start hidden.
    Text22[i].setText(std::to_string(i + 1));
    Text22[i].setBackColor(Color::palette(palette::kLightRed));
    Text22[i].setVisible(false);
  }

  // --- Manual calibration sliders: gain and offset x 100 ---
  for (int i = 0; i <= 1; ++i) {
    // Gain values 10..395 stand for 0.10 to 3.95, and offset values -600..600 for -6.00 to 6.00,
    // on the x 100 scale.
    HScroll1[i].setRange(10, 395);
    HScroll1[i].setChanges(1, 10);
    HScroll2[i].setRange(-600, 600);
    HScroll2[i].setChanges(1, 10);
    Label34[i].setText("%");
    // Captions pair up per slider index: i = 0 fills SliderCaption(0) and (1), and i = 1 fills (2)
    // and (3).
    SliderCaption[2 * i].setText(lang::cp1254("Yüklü Ayar"));
    SliderCaption[2 * i + 1].setText(lang::cp1254("Yüksüz rölanti ayarı"));
    // The gain slider runs from lean to rich, the offset slider the other way.
    const char* ends[] = {"Fakir", "Zengin", "Zengin", "Fakir"};
    // There are four ends per i: SliderEnd(0) to (3) for i = 0 and (4) to (7) for i = 1, with the
    // gain slider's ends first.
    for (int k = 0; k < 4; ++k) SliderEnd[4 * i + k].setText(ends[k]);
  }

  // --- Road calibration page ---
  Command35.setText(" BASLA ");
  Command51.setText("BENZIN");
  Option11[0].setText(" BANK 1");
  Option11[1].setText(" BANK 2");
  // BANK 1 starts selected; its onClick is still unbound, so this raises no event.
  Option11[0].setValue(1);
  Combo8.addItem("0 - 6000");
  Combo8.addItem("2500 - 3500");
  // The first range, 0 - 6000, starts selected.
  Combo8.setListIndex(0);
  Command45[0].setText("-");
  Command45[1].setText("+");
  Command47[0].setText("+");
  Command47[1].setText("-");
  Text24[1].setText("0");
  Text26[1].setText("0");

  // --- Calibration file page ---
  Command25.setText("SAVE");
  Command26.setText("LOAD");
  Label2[0].setText(". CLB");

  // Label37, Label17, Label2 and Option9 are split by index between these helpers and the setup
  // above, so neither overwrites the other's captions.
  designLanguageControls(*this);
  designLiveControls(*this);

  // --- Restore points and differences (captions from the language file) ---
  design(CommandRestorePoints, "GERİ YÜKLEME", kPageButton, false);
  // The restore frame starts hidden behind its page button.
  FrameRestore.setVisible(false);

  LabelRecording.setVisible(false);
  // Colours are set even on hidden labels, so they are already in place when a label is made
  // visible.
  LabelRecording.setForeColor(Color::palette(palette::kLightRed));
  CommandStopRecording.setVisible(false);
  LabelFlowTest.setVisible(false);
  LabelWizardStep.setVisible(false);
  LabelRoadStep.setVisible(false);
  LabelLanguageNote.setVisible(false);
  LabelRoadStep.setForeColor(Color::palette(palette::kBlue));
  LabelNotWritten.setVisible(false);
  LabelNotWritten.setForeColor(Color::palette(palette::kWhite));
  LabelNotWritten.setBackColor(Color::palette(palette::kLightRed));

  // --- Job report (captions from the language file) ---
  design(CommandReport, "RAPOR", kPageButton, true);
  // Two report buttons share one caption: CommandReport shows at start, while CommandReportTools
  // stays hidden.
  design(CommandReportTools, "RAPOR", kPageButton, false);
}

Form2::Form2() : Form("Form2") {
  // 8025 x 3630 twips is 535 x 242 pixels at 15 twips a pixel; the dialog starts hidden.
  setGeometry({0, 0, 8025, 3630});
  setBackColor(Color::rgb(0x00, 0x66, 0xFF));
  setVisible(false);

  Label1.setGeometry({120, 480, 7815, 735});
  Label1.setForeColor(Color::palette(palette::kWhite));
  Label1.setBackColor(Color::rgb(0x00, 0x66, 0xFF));
  Label1.setFont({"MS Sans Serif", 13.5, true, 162});
  Label1.setText(lang::cp1254("MOTORU BENZİNDE RÖLANTİDE YÜKSÜZ ÇALIŞTIRINIZ"));
  for (int i = 0; i <= 2; ++i) {
    // Three rows 360 twips apart, with tops at 1440, 1800 and 2160.
    Label2[i].setGeometry({0, 1440 + 360 * i, 7935, 375});
    Label2[i].setForeColor(Color::rgb(0, 0, 0x80));
    Label2[i].setBackColor(Color::rgb(0x00, 0x66, 0xFF));
    Label2[i].setFont({"Arial", 9.75, true, 162});
  }
  ProgressBar1.setGeometry({720, 1680, 6735, 735});
  ProgressBar1.setVisible(false);
  // The buttons sit 1920 twips apart, at 1200, 3120 and 5040; Command4 sits below the middle one
  // and starts hidden.
  Command1.setGeometry({1200, 1800, 1575, 615});
  Command1.setText(lang::cp1254("TAMAM"));
  Command3.setGeometry({3120, 1800, 1575, 615});
  Command3.setText(lang::cp1254("GERİ"));
  Command2.setGeometry({5040, 1800, 1575, 615});
  Command2.setText(lang::cp1254("ÇIKIŞ"));
  Command4.setGeometry({3120, 2760, 1575, 615});
  Command4.setText(lang::cp1254("KAPAT"));
  Command4.setVisible(false);
}

Form3::Form3() : Form("Form3") {
  // 13800 x 8565 twips is 920 x 571 pixels.
  setGeometry({0, 0, 13800, 8565});
  setBackColor(Color::rgb(0x33, 0x33, 0x99));
  setVisible(false);
  // The maker's lines: content of the product, the same in every language.
  const char* lines[] = {"LPG / CNG sequential gas injection", "ECU service tool",
                         ("Version " ECUTOOL_VERSION), ""};
  for (int i = 0; i <= 3; ++i) {
    Label1[i].setText(lines[i]);
    Label1[i].setForeColor(Color::palette(palette::kWhite));
    Label1[i].setBackColor(Color::rgb(0x33, 0x33, 0x99));
    // The lines skip lang::cp1254, and only the second line (i == 1) is bold.
    Label1[i].setFont({"Arial", 14, i == 1, 162});
  }
  Command1.setText(lang::cp1254("KAPAT"));
}

}  // namespace form
