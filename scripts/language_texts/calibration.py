"""The calibration screens' own messages, entries 130 to 159."""

MESSAGES = {
    130: ("Yük altında benzin süresi artmadı: model değiştirilmedi. Yükü artırın ve BAŞLA'ya basın.",
          "The petrol time did not rise with the load: the model was kept. Add load and press START.",
          "Die Benzinzeit stieg mit der Last nicht: Modell unverändert. Mehr Last, dann START.",
          "Время впрыска не выросло под нагрузкой: модель не изменена. Добавьте нагрузку, нажмите ПУСК.",
          "Ο χρόνος βενζίνης δεν αυξήθηκε με το φορτίο: το μοντέλο δεν άλλαξε. Αυξήστε το φορτίο, πατήστε ΕΝΑΡΞΗ."),
}
