"""Captions at the controls that the design writes in Turkish, entries 330 to
369: the Turkish text is the design's own, the others its translation."""

MESSAGES = {
    330: ("Yüklü Ayar", "Under load (gain)", "Unter Last (Faktor)", "Под нагрузкой (коэффициент)",
          "Με φορτίο (συντελεστής)"),
    331: ("Yüksüz rölanti ayarı", "Idle without load (offset)", "Leerlauf ohne Last (Offset)",
          "ХХ без нагрузки (смещение)", "Ρελαντί χωρίς φορτίο (μετατόπιση)"),
    332: ("Fakir", "Lean", "Mager", "Беднее", "Φτωχό"),
    333: ("Zengin", "Rich", "Fett", "Богаче", "Πλούσιο"),
    334: ("BASLA", "START", "START", "ПУСК", "ΕΝΑΡΞΗ"),
    335: ("DURDUR", "STOP", "STOPP", "СТОП", "ΔΙΑΚΟΠΗ"),
    336: ("SİL", "CLEAR", "LÖSCHEN", "СТЕРЕТЬ", "ΔΙΑΓΡΑΦΗ"),
    337: ("KAPAT", "CLOSE", "SCHLIESSEN", "ЗАКРЫТЬ", "ΚΛΕΙΣΙΜΟ"),
    346: ("T su. ", "T water", "T Wasser", "T воды", "T νερού"),
    347: (" 4 sil. ", " 4 cyl. ", " 4 Zyl. ", " 4 цил. ", " 4 κυλ. "),
    348: (" 6 sil. ", " 6 cyl. ", " 6 Zyl. ", " 6 цил. ", " 6 κυλ. "),
    349: (" 8 sil. ", " 8 cyl. ", " 8 Zyl. ", " 8 цил. ", " 8 κυλ. "),
    350: ("Nozul", "Nozzle", "Düse", "Жиклёр", "Ακροφύσιο"),
    351: ("Tonb.", "TonP.", "TonP.", "TonP.", "TonP."),
    352: (" Tanımlı harita yok ! ", "No saved map to load.", "Kein gespeichertes Kennfeld vorhanden.",
          "Нет сохранённой карты.", "Δεν υπάρχει αποθηκευμένος χάρτης."),
}
for n in range(1, 9):
    MESSAGES[337 + n] = (f"{n}. gaz enj.", f"Gas inj. {n}", f"Gas-Inj. {n}", f"Газ. форс. {n}",
                         f"Μπεκ αερίου {n}")
