"""The tool's own messages of the simulated car's panel and of the language
list, entries 400 to 419: (Turkish, English, German, Russian, Greek)."""

MESSAGES = {
    400: ("SİMÜLE ARAÇ", "SIMULATED CAR", "SIMULIERTES FAHRZEUG", "ИМИТАЦИЯ АВТОМОБИЛЯ",
          "ΠΡΟΣΟΜΟΙΩΜΕΝΟ ΟΧΗΜΑ"),
    401: ("Elektrik yükü (far, klima)", "Electrical load (lights, A/C)",
          "Verbraucher (Licht, Klima)", "Нагрузка (фары, кондиционер)",
          "Ηλεκτρικό φορτίο (φώτα, A/C)"),
    402: ("Rölanti", "Idle", "Leerlauf", "Холостой ход", "Ρελαντί"),
    403: ("Yol çevrimi", "Drive cycle", "Fahrzyklus", "Цикл движения", "Κύκλος οδήγησης"),
    404: ("Seviye sensörü", "Fuel level sender", "Füllstandsgeber", "Датчик уровня",
          "Αισθητήρας στάθμης"),
    405: ("Kablo takılı", "Cable plugged in", "Kabel eingesteckt", "Кабель подключён",
          "Καλώδιο συνδεδεμένο"),
    406: ("Gaza geçmiyor", "Refuses gas", "Verweigert Gas", "Не переходит на газ",
          "Δεν περνά σε αέριο"),
    # Each language file names its own language, in its own letters.
    407: ("Türkçe", "English", "Deutsch", "Русский", "Ελληνικά"),
}
