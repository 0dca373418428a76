"""The command line's own messages."""

MESSAGES = {
    90: ("ECU zamanında hazır olmadı.", "The ECU was not ready in time.",
          "Die ECU war nicht rechtzeitig bereit.", "ЭБУ не был готов вовремя.",
          "Η ECU δεν ήταν έτοιμη εγκαίρως."),
    91: ("ECU'dan canlı veri gelmiyor.", "No live data arrives from the ECU.",
          "Von der ECU kommen keine Live-Daten.", "От ЭБУ не поступают текущие данные.",
          "Δεν έρχονται ζωντανά δεδομένα από την ECU."),
    92: ("Dosya yazılamadı:", "The file could not be written:",
          "Die Datei konnte nicht geschrieben werden:", "Не удалось записать файл:",
          "Το αρχείο δεν μπόρεσε να γραφτεί:"),
}
