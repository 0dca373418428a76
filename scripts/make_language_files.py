#!/usr/bin/env python3
"""Writes the shipped language files, language list and fault texts into
data/system, each in the code page of its language, one item per line, CR LF.

Run from the repository root: python3 scripts/make_language_files.py
"""
import importlib
import pathlib
import sys

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "system"

# Name in header.lng (also the file name) and code page, in LanguageIndex order.
LANGUAGES = [("Turkish", "cp1254"), ("English", "cp1254"), ("German", "cp1254"),
             ("Russian", "cp1251"), ("Greek", "cp1253")]
SELECTED = 1  # English

# Slots 1 to 164 of the language file: (Turkish, English, German, Russian, Greek).
# A slot left out is read and dropped by the tool and ships as an empty line.
SLOTS = {
    1: ("DEVİR SİNYALİ", "RPM SIGNAL", "DREHZAHLSIGNAL", "СИГНАЛ ОБОРОТОВ", "ΣΗΜΑ ΣΤΡΟΦΩΝ"),
    2: ("LAMBDA OKSİJEN SENSÖRÜ", "LAMBDA OXYGEN SENSOR", "LAMBDASONDE", "ЛЯМБДА-ЗОНД",
        "ΑΙΣΘΗΤΗΡΑΣ ΛΑΜΔΑ"),
    3: ("ECU AYARINI DOSYAYA KAYDET", "SAVE ECU SETTING TO FILE", "ECU-DATEN SPEICHERN",
        "СОХРАНИТЬ ДАННЫЕ ЭБУ", "ΑΠΟΘΗΚΕΥΣΗ ΡΥΘΜΙΣΕΩΝ ECU"),
    4: ("PROGRAMLAMA", "PROGRAMMING", "PROGRAMMIERUNG", "ПРОГРАММИРОВАНИЕ", "ΠΡΟΓΡΑΜΜΑΤΙΣΜΟΣ"),
    5: ("YAPILANDIRMA", "CONFIGURATION", "KONFIGURATION", "КОНФИГУРАЦИЯ", "ΔΙΑΜΟΡΦΩΣΗ"),
    6: ("AYARLAR", "CALIBRATION", "KALIBRIERUNG", "КАЛИБРОВКА", "ΒΑΘΜΟΝΟΜΗΣΗ"),
    7: ("TEŞHİS", "DIAGNOSTICS", "DIAGNOSE", "ДИАГНОСТИКА", "ΔΙΑΓΝΩΣΗ"),
    8: ("YARDIMCI ARAÇLAR", "TOOLS", "WERKZEUGE", "СЕРВИС", "ΕΡΓΑΛΕΙΑ"),
    9: ("ÇIKIŞ", "EXIT", "ENDE", "ВЫХОД", "ΕΞΟΔΟΣ"),
    10: ("ADIM ADIM PROGRAMLAMA", "STEP-BY-STEP PROGRAMMING", "SCHRITTWEISE PROGRAMMIERUNG",
         "ПОШАГОВОЕ ПРОГРАММИРОВАНИЕ", "ΠΡΟΓΡΑΜΜΑΤΙΣΜΟΣ ΒΗΜΑ ΒΗΜΑ"),
    11: ("DOSYADAN PROGRAMLAMA", "PROGRAMMING FROM FILE", "PROGRAMMIERUNG AUS DATEI",
         "ПРОГРАММИРОВАНИЕ ИЗ ФАЙЛА", "ΠΡΟΓΡΑΜΜΑΤΙΣΜΟΣ ΑΠΟ ΑΡΧΕΙΟ"),
    12: ("OTOMATİK AYAR", "AUTOMATIC CALIBRATION", "AUTOMATISCHE KALIBRIERUNG",
         "АВТОКАЛИБРОВКА", "ΑΥΤΟΜΑΤΗ ΒΑΘΜΟΝΟΜΗΣΗ"),
    13: ("MANUEL AYAR", "MANUAL CALIBRATION", "MANUELLE KALIBRIERUNG", "РУЧНАЯ КАЛИБРОВКА",
         "ΧΕΙΡΟΚΙΝΗΤΗ ΒΑΘΜΟΝΟΜΗΣΗ"),
    14: ("YOL AYARI", "ROAD CALIBRATION", "FAHRKALIBRIERUNG", "КАЛИБРОВКА В ДВИЖЕНИИ",
         "ΒΑΘΜΟΝΟΜΗΣΗ ΣΤΟ ΔΡΟΜΟ"),
    16: ("SÜRÜŞ KONFORU", "DRIVING COMFORT", "FAHRKOMFORT", "КОМФОРТ ВОЖДЕНИЯ",
         "ΑΝΕΣΗ ΟΔΗΓΗΣΗΣ"),
    17: ("GEÇİŞ", "SWITCH-OVER", "UMSCHALTUNG", "ПЕРЕКЛЮЧЕНИЕ", "ΜΕΤΑΓΩΓΗ"),
    18: ("SEVİYE AYARI", "FUEL LEVEL", "FÜLLSTAND", "УРОВЕНЬ ГАЗА", "ΣΤΑΘΜΗ ΚΑΥΣΙΜΟΥ"),
    19: ("LAMBDA OKSİJEN SENSÖRÜ", "LAMBDA OXYGEN SENSOR", "LAMBDASONDE", "ЛЯМБДА-ЗОНД",
         "ΑΙΣΘΗΤΗΡΑΣ ΛΑΜΔΑ"),
    20: (" ARAÇ TİPİ && ENJEKTÖRLER", " VEHICLE && INJECTORS", " FAHRZEUG && INJEKTOREN",
         " АВТОМОБИЛЬ && ФОРСУНКИ", " ΟΧΗΜΑ && ΜΠΕΚ"),
    21: ("FABRİKA AYARLARINA DÖN", "FACTORY SETTINGS", "WERKSEINSTELLUNGEN",
         "ЗАВОДСКИЕ НАСТРОЙКИ", "ΕΡΓΟΣΤΑΣΙΑΚΕΣ ΡΥΘΜΙΣΕΙΣ"),
    22: ("VERİ DENETLEME", "LIVE DATA", "LIVE-DATEN", "ТЕКУЩИЕ ДАННЫЕ", "ΖΩΝΤΑΝΑ ΔΕΔΟΜΕΝΑ"),
    23: ("ENJEKSİYON SÜRELERİ", "INJECTION TIMES", "EINSPRITZZEITEN", "ВРЕМЯ ВПРЫСКА",
         "ΧΡΟΝΟΙ ΨΕΚΑΣΜΟΥ"),
    24: ("ELEMAN TESTİ", "COMPONENT TEST", "BAUTEILTEST", "ТЕСТ КОМПОНЕНТОВ",
         "ΕΛΕΓΧΟΣ ΕΞΑΡΤΗΜΑΤΩΝ"),
    25: ("ENJEKTÖR AKIŞ TESTİ", "INJECTOR FLOW TEST", "INJEKTOR-DURCHFLUSSTEST",
         "ТЕСТ ПРОИЗВОДИТЕЛЬНОСТИ ФОРСУНОК", "ΕΛΕΓΧΟΣ ΡΟΗΣ ΜΠΕΚ"),
    26: ("ARIZA", "FAULTS", "FEHLER", "ОШИБКИ", "ΣΦΑΛΜΑΤΑ"),
    27: ("DİL && İLETİŞİM", "LANGUAGE", "SPRACHE", "ЯЗЫК", "ΓΛΩΣΣΑ"),
    28: ("ECU SIFIRLAMA", "ECU RESET", "ECU-RESET", "СБРОС ЭБУ", "RESET ECU"),
    29: ("KAYDET", "SAVE", "SPEICHERN", "СОХРАНИТЬ", "ΑΠΟΘΗΚΕΥΣΗ"),
    30: ("BAŞLA", "START", "START", "ПУСК", "ΕΝΑΡΞΗ"),
    32: ("DURDUR", "STOP", "STOPP", "СТОП", "ΔΙΑΚΟΠΗ"),
    33: ("TAMAM", "OK", "OK", "OK", "OK"),
    34: ("TEST", "TEST", "TEST", "ТЕСТ", "ΕΛΕΓΧΟΣ"),
    35: ("KAPAT", "CLOSE", "SCHLIESSEN", "ЗАКРЫТЬ", "ΚΛΕΙΣΙΜΟ"),
    36: ("YÜKLE", "LOAD", "LADEN", "ЗАГРУЗИТЬ", "ΦΟΡΤΩΣΗ"),
    37: ("  İLERİ  >", "  NEXT  >", "  WEITER  >", "  ДАЛЕЕ  >", "  ΕΠΟΜΕΝΟ  >"),
    38: ("< GERİ", "< BACK", "< ZURÜCK", "< НАЗАД", "< ΠΙΣΩ"),
    39: ("KALİBRE ET", "CALIBRATE", "KALIBRIEREN", "КАЛИБРОВАТЬ", "ΒΑΘΜΟΝΟΜΗΣΗ"),
    40: ("KONTROL DEĞERLERİ", "CONTROLLER VALUES", "REGLERWERTE", "ПАРАМЕТРЫ РЕГУЛЯТОРА",
         "ΤΙΜΕΣ ΡΥΘΜΙΣΤΗ"),
    41: ("PARAMETRELER", "PARAMETERS", "PARAMETER", "ПАРАМЕТРЫ", "ΠΑΡΑΜΕΤΡΟΙ"),
    42: ("Hata", "Deviation", "Abweichung", "Отклонение", "Απόκλιση"),
    43: ("MAP hatası", "MAP deviation", "MAP-Abweichung", "Отклонение MAP", "Απόκλιση MAP"),
    44: ("Yakıt", "Fuel", "Kraftstoff", "Топливо", "Καύσιμο"),
    45: ("Fakir", "Lean", "Mager", "Бедная", "Φτωχό"),
    46: ("Zengin", "Rich", "Fett", "Богатая", "Πλούσιο"),
    47: ("Yüksüz", "No load", "Ohne Last", "Без нагрузки", "Χωρίς φορτίο"),
    48: ("Yüklü", "Loaded", "Mit Last", "С нагрузкой", "Με φορτίο"),
    49: ("Düzeltme hızı :", "Correction speed :", "Korrekturgeschw. :", "Скорость коррекции :",
         "Ταχύτητα διόρθωσης :"),
    50: ("Veri no. :", "Data no. :", "Daten Nr. :", "Данные № :", "Δεδομένα αρ. :"),
    53: ("BENZİN Rölanti Yüksüz", "PETROL Idle no load", "BENZIN Leerlauf ohne Last",
         "БЕНЗИН ХХ без нагрузки", "ΒΕΝΖΙΝΗ Ρελαντί χωρίς φορτίο"),
    54: ("BENZİN Rölanti Yüklü", "PETROL Idle loaded", "BENZIN Leerlauf mit Last",
         "БЕНЗИН ХХ с нагрузкой", "ΒΕΝΖΙΝΗ Ρελαντί με φορτίο"),
    55: ("GAZ Rölanti Yüklü", "GAS Idle loaded", "GAS Leerlauf mit Last", "ГАЗ ХХ с нагрузкой",
         "ΑΕΡΙΟ Ρελαντί με φορτίο"),
    56: ("GAZ Rölanti Yüksüz", "GAS Idle no load", "GAS Leerlauf ohne Last",
         "ГАЗ ХХ без нагрузки", "ΑΕΡΙΟ Ρελαντί χωρίς φορτίο"),
    67: ("Tsu", "Twater", "TWasser", "Tводы", "Tνερού"),
    68: ("Tgaz", "Tgas", "TGas", "Tгаза", "Tαερίου"),
    69: ("Dil", "Language", "Sprache", "Язык", "Γλώσσα"),
    70: ("DOSYA:", "FILE:", "DATEI:", "ФАЙЛ:", "ΑΡΧΕΙΟ:"),
    71: ("KLASÖR 2:", "FOLDER 2:", "ORDNER 2:", "ПАПКА 2:", "ΦΑΚΕΛΟΣ 2:"),
    72: ("KLASÖR 1:", "FOLDER 1:", "ORDNER 1:", "ПАПКА 1:", "ΦΑΚΕΛΟΣ 1:"),
    73: ("KLASÖR 3:", "FOLDER 3:", "ORDNER 3:", "ПАПКА 3:", "ΦΑΚΕΛΟΣ 3:"),
    79: ("Anahtar", "Changeover switch", "Umschalter", "Переключатель", "Διακόπτης μεταγωγής"),
    80: ("Elektro - valf", "Solenoid valve", "Magnetventil", "Электроклапан", "Ηλεκτροβαλβίδα"),
    82: ("P1 sensörü :", "P1 sensor :", "P1-Sensor :", "Датчик P1 :", "Αισθητήρας P1 :"),
    83: ("Enjeksiyon türü :", "Injection type :", "Einspritzart :", "Тип впрыска :",
         "Τύπος ψεκασμού :"),
    84: ("Enjektör tipi :", "Injector type :", "Injektortyp :", "Тип форсунок :",
         "Τύπος μπεκ :"),
    85: ("nozul", "nozzle", "Düse", "жиклёр", "ακροφύσιο"),
    86: ("Standart (2,5 bar)", "Standard (2.5 bar)", "Standard (2,5 bar)",
         "Стандартный (2,5 бар)", "Κανονικός (2,5 bar)"),
    87: ("Yüksek basınç (4 bar)", "High pressure (4 bar)", "Hochdruck (4 bar)",
         "Высокое давление (4 бар)", "Υψηλή πίεση (4 bar)"),
    88: ("Sıralı", "Sequential", "Sequentiell", "Последовательный", "Σειριακός"),
    89: ("Yarı sıralı", "Semi-sequential", "Halbsequentiell", "Полупоследовательный",
         "Ημισειριακός"),
    90: ("Tam grup", "Full group", "Simultan", "Одновременный", "Ταυτόχρονος"),
    107: ("BENZİNDEN GAZA GEÇİŞ", "FROM PETROL TO GAS SWITCHOVER",
          "UMSCHALTUNG BENZIN AUF GAS", "ПЕРЕХОД С БЕНЗИНА НА ГАЗ",
          "ΜΕΤΑΓΩΓΗ ΑΠΟ ΒΕΝΖΙΝΗ ΣΕ ΑΕΡΙΟ"),
    108: ("GAZDAN BENZİNE GEÇİŞ", "FROM GAS TO PETROL SWITCHOVER",
          "UMSCHALTUNG GAS AUF BENZIN", "ПЕРЕХОД С ГАЗА НА БЕНЗИН",
          "ΜΕΤΑΓΩΓΗ ΑΠΟ ΑΕΡΙΟ ΣΕ ΒΕΝΖΙΝΗ"),
    109: ("Regülatör sıcaklığı (°C)", "Reducer temp. (°C)", "Verdampfertemp. (°C)",
          "Темп. редуктора (°C)", "Θερμ. μειωτήρα (°C)"),
    110: ("Devir eşiği", "RPM threshold", "Drehzahlschwelle", "Порог оборотов",
          "Όριο στροφών"),
    111: ("Benzin+gaz tur sayısı", "Petrol+gas cycles", "Benzin+Gas-Zyklen",
          "Циклов бензин+газ", "Κύκλοι βενζίνη+αέριο"),
    112: ("Gecikme süresi (sn)", "Delay time (s)", "Verzögerung (s)", "Задержка (с)",
          "Καθυστέρηση (s)"),
    113: ("Geçiş koşulu", "Switchover condition", "Umschaltbedingung",
          "Условие переключения", "Συνθήκη μεταγωγής"),
    114: ("Geçişte sesli uyarı", "Beeper on switchover", "Summer beim Umschalten",
          "Звук при переключении", "Ήχος στη μεταγωγή"),
    115: ("En düşük rampa basıncı (mbar)", "Min. rail pressure (mbar)", "Min. Raildruck (mbar)",
          "Мин. давление в рампе (мбар)", "Ελάχ. πίεση μπεκιέρας (mbar)"),
    116: ("Ölü süre (sn)", "Dead time (s)", "Totzeit (s)", "Мёртвое время (с)",
          "Νεκρός χρόνος (s)"),
    117: ("YAKIT SEVİYE GÖSTERGESİ", "FUEL LEVEL INDICATOR", "FÜLLSTANDSANZEIGE",
          "УКАЗАТЕЛЬ УРОВНЯ ГАЗА", "ΔΕΙΚΤΗΣ ΣΤΑΘΜΗΣ"),
    120: ("Bağlı değil", "Not connected", "Nicht angeschlossen", "Не подключен",
          "Μη συνδεδεμένο"),
    121: ("Bağlı", "Connected", "Angeschlossen", "Подключен", "Συνδεδεμένο"),
    122: ("RÖLANTİ DÜZENLEYİCİSİ", "IDLE REGULATOR", "LEERLAUFREGLER", "РЕГУЛЯТОР ХХ",
          "ΡΥΘΜΙΣΤΗΣ ΡΕΛΑΝΤΙ"),
    123: ("ENJEKTÖR ÖN ISITMA", "INJECTOR PREHEATING", "INJEKTORVORWÄRMUNG",
          "ПРОГРЕВ ФОРСУНОК", "ΠΡΟΘΕΡΜΑΝΣΗ ΜΠΕΚ"),
    124: ("RÖLANTİDE BENZİNE GEÇ", "SWITCH TO PETROL ON IDLE", "BENZIN IM LEERLAUF",
          "БЕНЗИН НА ХОЛОСТОМ ХОДУ", "ΒΕΝΖΙΝΗ ΣΤΟ ΡΕΛΑΝΤΙ"),
    125: ("Aktif", "Enable", "Aktiv", "Включено", "Ενεργό"),
    126: ("Devir şunun altındaysa aktif", "Active if RPM below", "Aktiv wenn Drehzahl unter",
          "Активно, если обороты ниже", "Ενεργό αν στροφές κάτω από"),
    127: ("TonP şunun altındaysa aktif", "Active if TonP below", "Aktiv wenn TonP unter",
          "Активно, если TonP ниже", "Ενεργό αν TonP κάτω από"),
    128: ("MAP hatası", "MAP deviation", "MAP-Abweichung", "Отклонение MAP", "Απόκλιση MAP"),
    129: ("Benzine geçiş devri", "Switch to Petrol RPM", "Benzin ab Drehzahl",
          "Обороты перехода на бензин", "Στροφές μετάβασης σε βενζίνη"),
    132: ("HIZLANMA DÜZELTMESİ", "TIP-IN CORRECTION", "KORREKTUR BEIM GASGEBEN",
          "КОРРЕКЦИЯ ПРИ РАЗГОНЕ", "ΔΙΟΡΘΩΣΗ ΕΠΙΤΑΧΥΝΣΗΣ"),
    133: ("YAVAŞLAMA DÜZELTMESİ", "TIP-OUT CORRECTION", "KORREKTUR BEI GASWEGNAHME",
          "КОРРЕКЦИЯ ПРИ СБРОСЕ ГАЗА", "ΔΙΟΡΘΩΣΗ ΕΠΙΒΡΑΔΥΝΣΗΣ"),
    134: ("DeltaTonP (ms)",) * 5,
    135: ("Zenginleştirme (%)", "Enrichment (%)", "Anreicherung (%)", "Обогащение (%)",
          "Εμπλουτισμός (%)"),
    136: ("Bekleme süresi (sn)", "Hold time (s)", "Haltezeit (s)", "Время удержания (с)",
          "Χρόνος διατήρησης (s)"),
    137: ("Sönümlenme süresi (sn)", "Decay time (s)", "Abklingzeit (s)", "Время спада (с)",
          "Χρόνος εξασθένησης (s)"),
    138: ("DeltaDevir (devir/sn)", "DeltaRPM (RPM/s)", "DeltaRPM (U/min/s)",
          "DeltaRPM (об/мин/с)", "DeltaRPM (στροφές/s)"),
    143: ("Gaza dönüş gecikmesi (sn)", "Return to GAS delay (s)", "Rückkehr zu Gas nach (s)",
          "Возврат на газ через (с)", "Επιστροφή σε αέριο μετά (s)"),
    146: ("Enjeksiyon gecikmesi (ms) :", "Injection delay (ms) :", "Einspritzverzögerung (ms) :",
          "Задержка впрыска (мс) :", "Καθυστέρηση ψεκασμού (ms) :"),
    147: ("Silindir sayısı :", "Cylinders :", "Zylinderzahl :", "Число цилиндров :",
          "Αριθμός κυλίνδρων :"),
    149: ("Otomatik Belirle", "Auto-detect", "Automatisch", "Автоопределение",
          "Αυτόματη ανίχνευση"),
    151: ("ENJEKSİYON TÜRÜ BELİRLEME", "INJECTION TYPE DETECTION", "ERKENNUNG DER EINSPRITZART",
          "ОПРЕДЕЛЕНИЕ ТИПА ВПРЫСКА", "ΑΝΙΧΝΕΥΣΗ ΤΥΠΟΥ ΨΕΚΑΣΜΟΥ"),
    154: ("Gaza geri dön", "Return to gas", "Zurück auf Gas", "Возврат на газ",
          "Επιστροφή σε αέριο"),
    155: ("pik (ms)", "peak (ms)", "Spitze (ms)", "пик (мс)", "κορυφή (ms)"),
    156: ("gerilim (V)", "voltage (V)", "Spannung (V)", "напряжение (В)", "τάση (V)"),
    158: ("Çift darbe süresi (ms) ", "Double pulse time (ms) ", "Doppelimpulszeit (ms) ",
          "Время двойного импульса (мс) ", "Χρόνος διπλού παλμού (ms) "),
    159: ("Çift darbe düzenleyicisi", "Double pulse", "Doppelimpuls", "Двойной импульс",
          "Διπλός παλμός"),
    160: ("TonP eşiği (ms)", "TonP threshold (ms)", "TonP-Schwelle (ms)",
          "Порог TonP (мс)", "Όριο TonP (ms)"),
    161: ("Önceki Haritayı Yükle", "Load previous map", "Vorheriges Kennfeld laden",
          "Загрузить прежнюю карту", "Φόρτωση προηγ. χάρτη"),
    162: ("Gaz Haritasını Sil", "Delete gas map", "Gaskennfeld löschen", "Удалить карту газа",
          "Διαγραφή χάρτη αερίου"),
    163: ("Haritaları Sil", "Delete maps", "Kennfelder löschen", "Удалить карты",
          "Διαγραφή χαρτών"),
}
for i in range(4):
    SLOTS[59 + i] = (f"BENZİN ENJ. {i + 1}", f"PETROL INJ. {i + 1}", f"BENZIN-INJ. {i + 1}",
                     f"БЕНЗ. ФОРС. {i + 1}", f"ΜΠΕΚ ΒΕΝΖ. {i + 1}")
    SLOTS[63 + i] = (f"BENZİN ENJ. {i + 5}", f"PETROL INJ. {i + 5}", f"BENZIN-INJ. {i + 5}",
                     f"БЕНЗ. ФОРС. {i + 5}", f"ΜΠΕΚ ΒΕΝΖ. {i + 5}")
    SLOTS[75 + i] = (f"GRUP {i + 1}", f"BANK {i + 1}", f"BANK {i + 1}", f"ГРУППА {i + 1}",
                     f"ΟΜΑΔΑ {i + 1}")
# The gas injector types of Combo7, numbered as the ECU's type flags are, each
# with the peak time its preset gives at 13.8 V: the presets share their drive
# in groups (types 1, 2 and 4; 5 and 6) and differ there only in the flow
# law and the dead time, which a name cannot promise.
PEAK_TIMES = ["4,5", "4,5", "3,5", "4,5", "4,0", "4,0", "3,8"]
INJECTOR_TYPES = [
    (f"Tip {n} (pik {t} ms)", f"Type {n} (peak {t.replace(',', '.')} ms)", f"Typ {n} (Spitze {t} ms)",
     f"Тип {n} (пик {t} мс)", f"Τύπος {n} (κορυφή {t} ms)")
    for n, t in enumerate(PEAK_TIMES, start=1)
]
for i, names in enumerate(INJECTOR_TYPES):
    SLOTS[100 + i] = names

# MessageTable entries 0 to 71; entries the tool never shows ship empty.
MESSAGES = {
    0: ("Ayardan önce motoru benzinde, sıcak ve rölantide çalıştırın; tüm tüketicileri kapatın.",
        "Before calibrating, run the engine warm at idle on petrol with all loads off.",
        "Vor dem Kalibrieren den Motor warm im Leerlauf auf Benzin laufen lassen, Verbraucher aus.",
        "Перед калибровкой прогрейте двигатель на бензине на ХХ и выключите потребители.",
        "Πριν τη βαθμονόμηση ζεστάνετε τον κινητήρα στο ρελαντί με βενζίνη, χωρίς φορτία."),
    1: ("Birinci klasör adını girin.", "Enter the first folder name.",
        "Bitte den ersten Ordnernamen eingeben.", "Введите имя первой папки.",
        "Εισάγετε το όνομα του πρώτου φακέλου."),
    2: ("İkinci klasör adını girin.", "Enter the second folder name.",
        "Bitte den zweiten Ordnernamen eingeben.", "Введите имя второй папки.",
        "Εισάγετε το όνομα του δεύτερου φακέλου."),
    3: ("Dosya adını girin.", "Enter the file name.", "Bitte den Dateinamen eingeben.",
        "Введите имя файла.", "Εισάγετε το όνομα του αρχείου."),
    5: ("Test sırasında gaz akar: kaçak ve açık alev olmadığından emin olun.",
        "Gas flows during the test: make sure there is no leak and no open flame.",
        "Während des Tests strömt Gas: auf Dichtheit achten, kein offenes Feuer.",
        "Во время теста подаётся газ: убедитесь в отсутствии утечек и огня.",
        "Κατά τον έλεγχο ρέει αέριο: βεβαιωθείτε ότι δεν υπάρχει διαρροή ή φλόγα."),
    6: ("ECU ayarları değiştirilecek. Devam etmek istiyor musunuz?",
        "The ECU settings will be overwritten. Do you want to continue?",
        "Die ECU-Einstellungen werden überschrieben. Fortfahren?",
        "Настройки ЭБУ будут перезаписаны. Продолжить?",
        "Οι ρυθμίσεις της ECU θα αντικατασταθούν. Συνέχεια;"),
    9: ("Eleman Testi", "Component test", "Bauteiltest", "Тест компонентов",
        "Έλεγχος εξαρτημάτων"),
    11: ("Dosya kaydedildi, ECU'ya yazılamadı.", "File saved, but writing to the ECU failed.",
         "Datei gespeichert, Schreiben in die ECU fehlgeschlagen.",
         "Файл сохранён, но запись в ЭБУ не удалась.",
         "Το αρχείο αποθηκεύτηκε, η εγγραφή στην ECU απέτυχε."),
    12: ("ECU veri kontrolü başarısız.", "ECU data check failed.",
         "Datenprüfung der ECU fehlgeschlagen.", "Ошибка проверки данных ЭБУ.",
         "Ο έλεγχος δεδομένων της ECU απέτυχε."),
    14: ("Motoru rölantide yüksüz çalıştırın ve BAŞLA'ya basın.",
         "Run the engine at idle without load and press START.",
         "Motor im Leerlauf ohne Last laufen lassen und START drücken.",
         "Двигатель на ХХ без нагрузки, нажмите ПУСК.",
         "Κινητήρας στο ρελαντί χωρίς φορτίο, πατήστε ΕΝΑΡΞΗ."),
    17: ("Farları, fanı ve klimayı açın, sonra BAŞLA'ya basın.",
         "Switch on lights, fan and A/C, then press START.",
         "Licht, Gebläse und Klima einschalten, dann START drücken.",
         "Включите фары, вентилятор и кондиционер, нажмите ПУСК.",
         "Ανάψτε φώτα, ανεμιστήρα και A/C και πατήστε ΕΝΑΡΞΗ."),
    19: ("GAZ", "GAS", "GAS", "ГАЗ", "ΑΕΡΙΟ"),
    20: ("BENZİN", "PETROL", "BENZIN", "БЕНЗИН", "ΒΕΝΖΙΝΗ"),
    21: ("Enjektör Akış Testi", "Injector flow test", "Injektor-Durchflusstest",
         "Тест производительности форсунок", "Έλεγχος ροής μπεκ"),
    22: ("Seviye sinyali bekleniyor...", "Waiting for the fuel level signal...",
         "Warte auf das Füllstandssignal...", "Ожидание сигнала уровня...",
         "Αναμονή σήματος στάθμης..."),
    24: ("MOTORU BENZİNDE RÖLANTİDE YÜKSÜZ ÇALIŞTIRINIZ",
         "RUN THE ENGINE ON PETROL AT IDLE WITHOUT LOAD",
         "MOTOR AUF BENZIN IM LEERLAUF OHNE LAST LAUFEN LASSEN",
         "ДВИГАТЕЛЬ НА БЕНЗИНЕ, ХОЛОСТОЙ ХОД БЕЗ НАГРУЗКИ",
         "ΚΙΝΗΤΗΡΑΣ ΜΕ ΒΕΝΖΙΝΗ ΣΤΟ ΡΕΛΑΝΤΙ ΧΩΡΙΣ ΦΟΡΤΙΟ"),
    25: ("FAKİR", "LEAN", "MAGER", "БЕДНАЯ", "ΦΤΩΧΟ"),
    26: ("ZENGİN", "RICH", "FETT", "БОГАТАЯ", "ΠΛΟΥΣΙΟ"),
    27: ("TAMAM", "OK", "OK", "НОРМА", "ΚΑΛΟ"),
    28: ("Motor sıcak değil: su sıcaklığı 55 °C altında.", "Engine not warm: coolant below 55 °C.",
         "Motor nicht warm: Kühlmittel unter 55 °C.", "Двигатель не прогрет: ОЖ ниже 55 °C.",
         "Ο κινητήρας δεν είναι ζεστός: ψυκτικό κάτω από 55 °C."),
    29: ("Devir çok yüksek: motoru rölantide çalıştırın.",
         "Engine speed too high: let the engine idle.",
         "Drehzahl zu hoch: Motor im Leerlauf laufen lassen.",
         "Обороты слишком высокие: оставьте холостой ход.",
         "Πολύ υψηλές στροφές: αφήστε τον κινητήρα στο ρελαντί."),
    30: ("Ölçülüyor, lütfen bekleyin...", "Measuring, please wait...",
         "Messung läuft, bitte warten...", "Идёт измерение, подождите...",
         "Μέτρηση σε εξέλιξη, περιμένετε..."),
    31: ("Yük yetersiz: farları, fanı ve klimayı açın.",
         "Not enough load: switch on lights, fan and A/C.",
         "Zu wenig Last: Licht, Gebläse und Klima einschalten.",
         "Мала нагрузка: включите фары, вентилятор и кондиционер.",
         "Ανεπαρκές φορτίο: ανάψτε φώτα, ανεμιστήρα και A/C."),
    32: ("Akü gerilimi çok düşük: aküyü ve şarjı kontrol edin.",
         "Battery voltage too low: check the battery and alternator.",
         "Batteriespannung zu niedrig: Batterie und Lichtmaschine prüfen.",
         "Низкое напряжение АКБ: проверьте АКБ и генератор.",
         "Χαμηλή τάση μπαταρίας: ελέγξτε μπαταρία και δυναμό."),
    33: ("Hata bant dışında, düzeltiliyor...", "Deviation out of band, correcting...",
         "Abweichung außerhalb des Bandes, Korrektur läuft...",
         "Отклонение вне допуска, идёт коррекция...", "Απόκλιση εκτός ορίων, διόρθωση..."),
    39: ("Tamamlandı.", "Completed.", "Abgeschlossen.", "Завершено.", "Ολοκληρώθηκε."),
    40: ("HIZLANMADA", "ACCELERATION", "GASGEBEN", "РАЗГОН", "ΕΠΙΤΑΧΥΝΣΗ"),
    41: ("YAVAŞLAMADA", "DECELERATION", "GASWEGNAHME", "СБРОС ГАЗА", "ΕΠΙΒΡΑΔΥΝΣΗ"),
    42: ("ECU ARANIYOR...", "SEARCHING FOR ECU...", "ECU WIRD GESUCHT...", "ПОИСК ЭБУ...",
         "ΑΝΑΖΗΤΗΣΗ ECU..."),
    43: ("BAĞLANTI KESİLDİ", "CONNECTION LOST", "VERBINDUNG UNTERBROCHEN", "СВЯЗЬ ПОТЕРЯНА",
         "Η ΣΥΝΔΕΣΗ ΧΑΘΗΚΕ"),
    45: ("ECU okunuyor...", "Reading the ECU...", "ECU wird gelesen...", "Чтение ЭБУ...",
         "Ανάγνωση ECU..."),
    46: ("İLETİŞİM HATASI", "COMMUNICATION ERROR", "KOMMUNIKATIONSFEHLER", "ОШИБКА СВЯЗИ",
         "ΣΦΑΛΜΑ ΕΠΙΚΟΙΝΩΝΙΑΣ"),
    47: ("Kabloyu ve ECU beslemesini kontrol edin", "Check the cable and the ECU power supply",
         "Kabel und ECU-Versorgung prüfen", "Проверьте кабель и питание ЭБУ",
         "Ελέγξτε το καλώδιο και την τροφοδοσία της ECU"),
    48: ("ve tekrar deneyin.", "and try again.", "und erneut versuchen.", "и повторите попытку.",
         "και δοκιμάστε ξανά."),
    49: ("ECU'ya yazılıyor...", "Writing to the ECU...", "Schreiben in die ECU...",
         "Запись в ЭБУ...", "Εγγραφή στην ECU..."),
    50: ("Yazılan veriler kontrol ediliyor...", "Checking the written data...",
         "Geschriebene Daten werden geprüft...", "Проверка записанных данных...",
         "Έλεγχος εγγεγραμμένων δεδομένων..."),
    51: ("ECU BAĞLANDI", "ECU CONNECTED", "ECU VERBUNDEN", "ЭБУ ПОДКЛЮЧЁН", "ECU ΣΥΝΔΕΘΗΚΕ"),
    52: ("ECU BULUNAMADI", "ECU NOT FOUND", "ECU NICHT GEFUNDEN", "ЭБУ НЕ НАЙДЕН",
         "Η ECU ΔΕΝ ΒΡΕΘΗΚΕ"),
    53: ("ECU BULUNAMADI - KABLOYU KONTROL EDİN", "ECU NOT FOUND - CHECK THE CABLE",
         "ECU NICHT GEFUNDEN - KABEL PRÜFEN", "ЭБУ НЕ НАЙДЕН - ПРОВЕРЬТЕ КАБЕЛЬ",
         "Η ECU ΔΕΝ ΒΡΕΘΗΚΕ - ΕΛΕΓΞΤΕ ΚΑΛΩΔΙΟ"),
    56: ("Sapma", "Deviation", "Abweichung", "Отклонение", "Απόκλιση"),
    57: ("Gaz basıncı çok düşük: gaz beslemesini kontrol edin.",
         "Gas pressure too low: check the gas supply.",
         "Gasdruck zu niedrig: Gasversorgung prüfen.",
         "Низкое давление газа: проверьте подачу газа.",
         "Χαμηλή πίεση αερίου: ελέγξτε την παροχή αερίου."),
    60: ("Üçüncü klasör adını girin.", "Enter the third folder name.",
         "Bitte den dritten Ordnernamen eingeben.", "Введите имя третьей папки.",
         "Εισάγετε το όνομα του τρίτου φακέλου."),
    # Also follows "ECU VERSION 2.01 , " in the notice before an update.
    61: ("ECU'nun yeni programa ihtiyacı var: ECU SIFIRLAMA ile yüklenir.",
         "the ECU needs a new program: ECU RESET loads it.",
         "die ECU braucht ein neues Programm: ECU-RESET lädt es.",
         "ЭБУ нужна новая программа: её загружает СБРОС ЭБУ.",
         "η ECU χρειάζεται νέο πρόγραμμα: φορτώνεται με RESET ECU."),
    65: ("program güncellenecek.", "the program will be updated.",
         "das Programm wird aktualisiert.", "программа будет обновлена.",
         "το πρόγραμμα θα ενημερωθεί."),
    66: ("bu sürüm güncellenemez.", "this version cannot be updated.",
         "diese Version kann nicht aktualisiert werden.", "эту версию обновить нельзя.",
         "αυτή η έκδοση δεν ενημερώνεται."),
    67: ("DEVİR SİNYALİ YOK", "NO RPM SIGNAL", "KEIN DREHZAHLSIGNAL", "НЕТ СИГНАЛА ОБОРОТОВ",
         "ΧΩΡΙΣ ΣΗΜΑ ΣΤΡΟΦΩΝ"),
    68: ("Motoru durdurun, kontak açık kalsın, sonra butona basın.",
         "Stop the engine with the ignition on, then press the button.",
         "Motor abstellen, Zündung an, dann die Taste drücken.",
         "Заглушите двигатель, зажигание включено, нажмите кнопку.",
         "Σβήστε τον κινητήρα με ανοιχτό διακόπτη και πατήστε το κουμπί."),
    69: ("Kalibrasyon başarısız: iki okuma birbirine çok yakın.",
         "Calibration failed: the two readings are too close.",
         "Kalibrierung fehlgeschlagen: die Messwerte liegen zu nahe.",
         "Калибровка не удалась: показания слишком близки.",
         "Η βαθμονόμηση απέτυχε: οι μετρήσεις είναι πολύ κοντά."),
    70: ("KÜÇÜK", "TOO SMALL", "ZU KLEIN", "МАЛ", "ΜΙΚΡΟ"),
    71: ("BÜYÜK", "TOO LARGE", "ZU GROSS", "ВЕЛИК", "ΜΕΓΑΛΟ"),
}

# Fault texts by bit (16 x fault word + bit): (Turkish, English, German).
FAULTS = {}
for n in range(8):
    FAULTS[n] = (f"Gaz enjektörü {n + 1}: açık devre", f"Gas injector {n + 1}: open circuit",
                 f"Gasinjektor {n + 1}: Unterbrechung")
    FAULTS[8 + n] = (f"Gaz enjektörü {n + 1}: kısa devre", f"Gas injector {n + 1}: short circuit",
                     f"Gasinjektor {n + 1}: Kurzschluss")
    FAULTS[48 + n] = (f"Benzin enjektörü {n + 1}: sinyal yok",
                      f"Petrol injector {n + 1}: no signal",
                      f"Benzininjektor {n + 1}: kein Signal")
FAULTS.update({
    16: ("Gaz elektro-valfi: açık devre", "Gas solenoid valve: open circuit",
         "Gas-Magnetventil: Unterbrechung"),
    17: ("Gaz elektro-valfi: kısa devre", "Gas solenoid valve: short circuit",
         "Gas-Magnetventil: Kurzschluss"),
    18: ("Gaz basıncı çok düşük", "Gas pressure too low", "Gasdruck zu niedrig"),
    19: ("Gaz basıncı çok yüksek", "Gas pressure too high", "Gasdruck zu hoch"),
    20: ("Gaz basınç sensörü arızalı", "Gas pressure sensor fault", "Gasdrucksensor defekt"),
    21: ("MAP sensörü arızalı", "MAP sensor fault", "MAP-Sensor defekt"),
    22: ("Gaz sıcaklık sensörü: açık devre", "Gas temperature sensor: open circuit",
         "Gastemperatursensor: Unterbrechung"),
    23: ("Gaz sıcaklık sensörü: kısa devre", "Gas temperature sensor: short circuit",
         "Gastemperatursensor: Kurzschluss"),
    24: ("Su sıcaklık sensörü: açık devre", "Coolant temperature sensor: open circuit",
         "Kühlmitteltemperatursensor: Unterbrechung"),
    25: ("Su sıcaklık sensörü: kısa devre", "Coolant temperature sensor: short circuit",
         "Kühlmitteltemperatursensor: Kurzschluss"),
    26: ("Besleme gerilimi çok düşük", "Supply voltage too low", "Versorgungsspannung zu niedrig"),
    27: ("Besleme gerilimi çok yüksek", "Supply voltage too high", "Versorgungsspannung zu hoch"),
    28: ("Devir sinyali yok", "No engine speed signal", "Kein Drehzahlsignal"),
    29: ("Geçiş anahtarı arızalı", "Changeover switch fault", "Umschalter defekt"),
    30: ("Sensör beslemesi (5 V) arızalı", "Sensor supply (5 V) fault",
         "Sensorversorgung (5 V) defekt"),
    32: ("Lambda sensörü arızalı", "Lambda sensor fault", "Lambdasonde defekt"),
    33: ("Gazda karışım çok fakir", "Mixture too lean on gas", "Gemisch auf Gas zu mager"),
    34: ("Gazda karışım çok zengin", "Mixture too rich on gas", "Gemisch auf Gas zu fett"),
    35: ("Basınç düşüklüğü nedeniyle benzine geçildi", "Switched to petrol: low gas pressure",
         "Auf Benzin umgeschaltet: Gasdruck zu niedrig"),
    36: ("Seviye sensörü arızalı", "Fuel level sensor fault", "Füllstandssensor defekt"),
    37: ("ECU bellek hatası", "ECU memory error", "ECU-Speicherfehler"),
    38: ("Gaz sıcaklığı çok yüksek", "Gas temperature too high", "Gastemperatur zu hoch"),
})


# The tool's own messages follow the design's 72, entries 72 to 499.
TOOL_MESSAGE_COUNT = 428


def tool_messages():
    """The tool's own messages (entries 72 and up), one module per subsystem in
    scripts/language_texts, each with MESSAGES = {entry: (tr, en, de, ru, el)}."""
    folder = pathlib.Path(__file__).resolve().parent / "language_texts"
    sys.path.insert(0, str(folder.parent))
    merged = {}
    for module in sorted(folder.glob("[!_]*.py")):
        texts = importlib.import_module("language_texts." + module.stem).MESSAGES
        for entry, row in texts.items():
            if not 72 <= entry < 72 + TOOL_MESSAGE_COUNT or entry in merged or len(row) != len(LANGUAGES):
                raise ValueError(f"{module.name}: entry {entry} is taken, too low or incomplete")
            merged[entry] = row
    return merged


def item(text):
    """One line of a shipped file: quoted when a comma or edge blanks must survive."""
    if '"' in text:
        raise ValueError(f"a text cannot hold a double quote: {text}")
    # A caption takes a single & as the mark of a shortcut letter and hides it.
    if "&" in text.replace("&&", ""):
        raise ValueError(f"write && for an & that shows: {text}")
    if "," in text or text != text.strip():
        return f'"{text}"'
    return text


def write(name, lines, codepage):
    data = "".join(item(line) + "\r\n" for line in lines).encode(codepage)
    (OUT / name).write_bytes(data)


TOOL = tool_messages()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("header.lng", [name for name, _ in LANGUAGES] + ["EOF"], "ascii")
    write("status.lng", [str(SELECTED)], "ascii")
    for column, (name, codepage) in enumerate(LANGUAGES):
        slots = [SLOTS[n][column] if n in SLOTS else "" for n in range(1, 165)]
        messages = [MESSAGES[n][column] if n in MESSAGES else "" for n in range(72)]
        extra = [TOOL[n][column] if n in TOOL else "" for n in range(72, 72 + TOOL_MESSAGE_COUNT)]
        write(name + ".lng", slots + messages + extra, codepage)
    for column, name in enumerate(["arizatr.mil", "arizaen.mil", "arizaal.mil"]):
        write(name, [FAULTS[n][column] if n in FAULTS else "" for n in range(64)], "cp1254")


if __name__ == "__main__":
    main()
