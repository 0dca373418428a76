"""A test command that did not reach the ECU, entries 430 to 439."""

MESSAGES = {
    430: ("Test komutu ECU'ya gönderilemedi. Kabloyu ve kontağı kontrol edip testi yeniden başlatın.",
          "The test command did not reach the ECU. Check the cable and the ignition, then start the test again.",
          "Der Testbefehl hat das Steuergerät nicht erreicht. Kabel und Zündung prüfen, dann den Test neu starten.",
          "Команда теста не дошла до ЭБУ. Проверьте кабель и зажигание, затем запустите тест снова.",
          "Η εντολή δοκιμής δεν έφτασε στην ECU. Ελέγξτε το καλώδιο και την ανάφλεξη και ξεκινήστε ξανά τη δοκιμή."),
}
