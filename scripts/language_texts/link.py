"""The tool's own messages of the link and the shell: entries 72 to 99."""
MESSAGES = {
    72: (" Motor benzinle çalışmıyor: işlem iptal edildi ",
         " The engine does not run on petrol: operation cancelled ",
         " Motor läuft nicht auf Benzin: Vorgang abgebrochen ",
         " Двигатель не работает на бензине: операция отменена ",
         " Ο κινητήρας δεν λειτουργεί με βενζίνη: η εργασία ακυρώθηκε "),
}
