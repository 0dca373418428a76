"""The manual and road calibration's own messages, entries 140 to 159."""

MESSAGES = {
    140: ("Harita dosyası açılamadı veya yazılamadı: noktalar çiziliyor ama kaydedilmiyor.",
          "A map file could not be opened or written: points are plotted but not stored.",
          "Eine Kennfelddatei ließ sich nicht öffnen oder schreiben: Punkte werden gezeichnet, aber nicht gespeichert.",
          "Не удалось открыть или записать файл карты: точки рисуются, но не сохраняются.",
          "Δεν ήταν δυνατό να ανοιχτεί ή να γραφτεί αρχείο χάρτη: τα σημεία σχεδιάζονται αλλά δεν αποθηκεύονται."),
}
