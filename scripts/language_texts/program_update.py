"""The program update's own words (progress, time left, the state the ECU may
be left in) and the command line's answer to a safety question."""

MESSAGES = {
    200: ("ECU'nun programı silinip seçilen dosyadan yeniden yüklenecek (yaklaşık 1 dakika). "
          "Bu sürede araç çalışmaz. Devam edilsin mi?",
          "The ECU's program will be erased and loaded again from the chosen file (about a minute). "
          "The car cannot run meanwhile. Continue?",
          "Das Programm der ECU wird gelöscht und aus der gewählten Datei neu geladen (etwa eine Minute). "
          "Das Auto läuft so lange nicht. Fortfahren?",
          "Программа ЭБУ будет стёрта и загружена заново из выбранного файла (около минуты). "
          "Всё это время машина не заведётся. Продолжить?",
          "Το πρόγραμμα της ECU θα σβηστεί και θα φορτωθεί ξανά από το αρχείο (περίπου ένα λεπτό). "
          "Στο μεταξύ το αυτοκίνητο δεν παίρνει μπροστά. Συνέχεια;"),
    201: ("Program yükleniyor:", "Loading the program:", "Programm wird geladen:",
          "Загрузка программы:", "Φόρτωση προγράμματος:"),
    202: ("Program kontrol ediliyor:", "Checking the program:", "Programm wird geprüft:",
          "Проверка программы:", "Έλεγχος προγράμματος:"),
    203: ("kalan süre", "time left", "Restzeit", "осталось", "απομένουν"),
    204: ("sn", "s", "s", "с", "δευτ."),
    205: ("Kontağı açık, kabloyu takılı tutun.", "Keep the ignition on and the cable in.",
          "Zündung an und Kabel gesteckt lassen.", "Не выключайте зажигание и не снимайте кабель.",
          "Κρατήστε τον διακόπτη ανοιχτό και το καλώδιο στη θέση του."),
    206: ("ECU'da şu an program olmayabilir: araç çalışmaz.",
          "The ECU may now be without a program: the car will not run.",
          "Die ECU ist jetzt womöglich ohne Programm: das Auto läuft nicht.",
          "Сейчас в ЭБУ может не быть программы: машина не заведётся.",
          "Η ECU ίσως είναι τώρα χωρίς πρόγραμμα: το αυτοκίνητο δεν θα πάρει μπροστά."),
    207: ("Kabloyu ve kontağı kontrol edip ECU RESET'i yeniden çalıştırın.",
          "Check the cable and the ignition, then run ECU RESET again.",
          "Kabel und Zündung prüfen, dann ECU RESET noch einmal ausführen.",
          "Проверьте кабель и зажигание и снова запустите ECU RESET.",
          "Ελέγξτε καλώδιο και διακόπτη και τρέξτε ξανά το ECU RESET."),
    208: ("ECU yeni programı onaylamadı: güncelleme tekrarlanmalı.",
          "The ECU did not confirm its new program: the update must be repeated.",
          "Die ECU hat ihr neues Programm nicht bestätigt: das Update muss wiederholt werden.",
          "ЭБУ не подтвердил новую программу: обновление нужно повторить.",
          "Η ECU δεν επιβεβαίωσε το νέο πρόγραμμα: η ενημέρωση πρέπει να γίνει ξανά."),
    209: ("Kontrol için gönderilenin kopyası tutulamıyor; hiçbir şey gönderilmedi. Klasör:",
          "The copy kept for the check cannot be written; nothing was sent. Folder:",
          "Die Kopie für die Prüfung kann nicht geschrieben werden; nichts wurde gesendet. Ordner:",
          "Невозможно записать копию для проверки; ничего не отправлено. Папка:",
          "Το αντίγραφο για τον έλεγχο δεν γράφεται· δεν στάλθηκε τίποτα. Φάκελος:"),
    210: ("Komut satırı bu soruyu kendisi yanıtlamaz; hiçbir şey gönderilmedi. "
          "Evet demek için --force ile yeniden çalıştırın.",
          "The command line does not answer this question itself; nothing was sent. "
          "Run again with --force to answer yes.",
          "Die Kommandozeile beantwortet diese Frage nicht selbst; nichts wurde gesendet. "
          "Mit --force erneut aufrufen, um mit Ja zu antworten.",
          "Командная строка сама на этот вопрос не отвечает; ничего не отправлено. "
          "Чтобы ответить «да», запустите снова с --force.",
          "Η γραμμή εντολών δεν απαντά μόνη της σε αυτή την ερώτηση· δεν στάλθηκε τίποτα. "
          "Τρέξτε ξανά με --force για να απαντήσετε ναι."),
    211: ("ECU'nun silindir sayısı bilinmiyor: aracın silindir sayısına uygun klasörü seçin "
          "(TIP4, TIP6, TIP8).",
          "The ECU's cylinder count is not known: choose the folder for the car's cylinders "
          "(TIP4, TIP6, TIP8).",
          "Die Zylinderzahl der ECU ist unbekannt: den Ordner für die Zylinder des Autos wählen "
          "(TIP4, TIP6, TIP8).",
          "Число цилиндров ЭБУ неизвестно: выберите папку по числу цилиндров машины "
          "(TIP4, TIP6, TIP8).",
          "Ο αριθμός κυλίνδρων της ECU δεν είναι γνωστός: επιλέξτε τον φάκελο για τους κυλίνδρους "
          "του αυτοκινήτου (TIP4, TIP6, TIP8)."),
    212: ("ECU'nun son okunan silindir sayısına göre program klasörü:",
          "Program folder for the ECU's cylinders as last read:",
          "Programmordner für die zuletzt gelesene Zylinderzahl der ECU:",
          "Папка программ по последнему прочитанному числу цилиндров ЭБУ:",
          "Φάκελος προγραμμάτων για τους κυλίνδρους της ECU όπως διαβάστηκαν τελευταία:"),
    213: ("ECU'nun yeni programla çalıştığı kontrol ediliyor...",
          "Checking that the ECU runs its new program...",
          "Prüfe, ob die ECU ihr neues Programm ausführt...",
          "Проверка, что ЭБУ работает с новой программой...",
          "Έλεγχος ότι η ECU τρέχει το νέο πρόγραμμα..."),
    214: ("Dosya bu tür bir dosya için fazla büyük, okunmadı:",
          "The file is far larger than any file of its kind and was not read:",
          "Die Datei ist viel größer als jede Datei dieser Art und wurde nicht gelesen:",
          "Файл намного больше любого файла такого типа и не был прочитан:",
          "Το αρχείο είναι πολύ μεγαλύτερο από κάθε αρχείο του είδους του και δεν διαβάστηκε:"),
}
