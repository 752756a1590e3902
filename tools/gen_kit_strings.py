#!/usr/bin/env python3
"""Writes kit/resources/KitStrings.rc2: the kit's translated string tables.

The translations live here, in UTF-8. The generated script is plain ASCII:
every string is a wide literal with non-ASCII characters written as \\xNNNN
escapes, so no resource compiler has to guess the file's encoding. Each
language block still names its ANSI code page (#pragma code_page), and every
text is checked to be representable in that code page, since the kit turns
the strings into the ANSI code page when it loads them.

Run from the repository root:  python3 tools/gen_kit_strings.py
"""
import os
import sys

# Identifier names of KitRes.h, in the order of the columns below.
IDS = [
    "IDS_EXT_RECENT_FILE_TEXT",
    "IDS_EXT_RECENT_FILE_TIP",
    "IDS_EXT_TABWND_PREVIOUS",
    "IDS_EXT_TABWND_NEXT",
    "IDS_EXT_TABWND_HELP",
    "IDS_EXT_TABWND_CLOSE",
    "IDS_EXT_TABWND_TAB_LIST",
    "IDS_EXT_MENU_ANIM_NONE",
    "IDS_EXT_MENU_ANIM_RANDOM",
    "IDS_EXT_MENU_ANIM_ROLL",
    "IDS_EXT_MENU_ANIM_SLIDE",
    "IDS_EXT_MENU_ANIM_FADE",
    "IDS_EXT_MENU_ANIM_ROLL_STRETCH",
    "IDS_EXT_MENU_ANIM_SLIDE_STRETCH",
    "IDS_EXT_MENU_ANIM_NOISE",
    "IDS_EXT_MENU_ANIM_BOXES",
    "IDS_EXT_MENU_ANIM_CIRCLES",
    "IDS_EXT_MENU_ANIM_HOLES",
    "IDS_EXT_TABWND_HOME",
    "IDS_EXT_TABWND_END",
    "IDS_EXT_MENU_TEAROFF_TIP",
    "IDS_EXT_MENU_EXPAND",
    "IDS_EXT_MENU_SCROLL_UP",
    "IDS_EXT_MENU_SCROLL_DOWN",
    "IDS_EXT_ACTION_EXECUTE",
    "IDS_EXT_ACTION_OPEN",
    "IDS_EXT_ACTION_PRESS",
    "IDS_EXT_ACTION_SWITCH",
    "IDS_EXT_ACTION_CHECK",
    "IDS_EXT_ACTION_UNCHECK",
]

# (LANGID, name, ANSI code page, primary language, sub-language, texts)
LANGUAGES = [
    (1033, "English (United States)", 1252, 0x09, 0x01, [
        'Recent file %d', 'Recent file %d ("%s")', 'Previous', 'Next', 'Help', 'Close', 'Tabs',
        '(none)', 'Random select', 'Roll', 'Slide', 'Fade', 'Roll and stretch', 'Slide and stretch',
        'Noise', 'Boxes', 'Circles', 'Holes', 'Home', 'End', 'Drag to make this menu float', 'Expand',
        'Scroll up', 'Scroll down', 'Execute', 'Open', 'Press', 'Switch', 'Check', 'Uncheck']),
    (1025, "Arabic (Saudi Arabia)", 1256, 0x01, 0x01, [
        'ملف حديث %d', 'ملف حديث %d ("%s")', 'السابق', 'التالي', 'تعليمات', 'إغلاق', 'علامات التبويب',
        '(بلا)', 'تحديد عشوائي', 'لف', 'انزلاق', 'تلاشي', 'لف وتمديد', 'انزلاق وتمديد',
        'تشويش', 'مربعات', 'دوائر', 'ثقوب', 'البداية', 'النهاية', 'اسحب لجعل هذه القائمة عائمة', 'توسيع',
        'تمرير لأعلى', 'تمرير لأسفل', 'تنفيذ', 'فتح', 'ضغط', 'تبديل', 'تحديد', 'إلغاء التحديد']),
    (1026, "Bulgarian", 1251, 0x02, 0x01, [
        'Скорошен файл %d', 'Скорошен файл %d ("%s")', 'Назад', 'Напред', 'Помощ', 'Затвори', 'Раздели',
        '(няма)', 'Случаен избор', 'Развиване', 'Плъзгане', 'Избледняване', 'Развиване и разтягане',
        'Плъзгане и разтягане', 'Шум', 'Правоъгълници', 'Кръгове', 'Дупки', 'Начало', 'Край',
        'Плъзнете, за да направите това меню плаващо', 'Разгъване',
        'Превъртане нагоре', 'Превъртане надолу', 'Изпълнение', 'Отваряне', 'Натискане', 'Превключване', 'Отмятане', 'Премахване на отметката']),
    (1028, "Chinese (Traditional)", 950, 0x04, 0x01, [
        '最近的檔案 %d', '最近的檔案 %d ("%s")', '上一個', '下一個', '說明', '關閉', '索引標籤',
        '(無)', '隨機選取', '展開', '滑動', '淡入', '展開並延展', '滑動並延展',
        '雜訊', '方塊', '圓形', '孔洞', '最前', '最後', '拖曳以使此功能表浮動', '展開',
        '向上捲動', '向下捲動', '執行', '開啟', '按下', '切換', '核取', '取消核取']),
    (1029, "Czech", 1250, 0x05, 0x01, [
        'Poslední soubor %d', 'Poslední soubor %d ("%s")', 'Předchozí', 'Další', 'Nápověda', 'Zavřít', 'Karty',
        '(žádná)', 'Náhodný výběr', 'Rozvinutí', 'Posunutí', 'Prolnutí', 'Rozvinutí a roztažení',
        'Posunutí a roztažení', 'Šum', 'Obdélníky', 'Kruhy', 'Díry', 'Začátek', 'Konec',
        'Přetažením uvolníte tuto nabídku', 'Rozbalit',
        'Posunout nahoru', 'Posunout dolů', 'Spustit', 'Otevřít', 'Stisknout', 'Přepnout', 'Zaškrtnout', 'Zrušit zaškrtnutí']),
    (1030, "Danish", 1252, 0x06, 0x01, [
        'Seneste fil %d', 'Seneste fil %d ("%s")', 'Forrige', 'Næste', 'Hjælp', 'Luk', 'Faner',
        '(ingen)', 'Tilfældigt valg', 'Rul ud', 'Glid', 'Udtoning', 'Rul ud og stræk', 'Glid og stræk',
        'Støj', 'Kasser', 'Cirkler', 'Huller', 'Start', 'Slut', 'Træk for at gøre denne menu flydende', 'Udvid',
        'Rul op', 'Rul ned', 'Udfør', 'Åbn', 'Tryk', 'Skift', 'Markér', 'Fjern markering']),
    (1031, "German", 1252, 0x07, 0x01, [
        'Zuletzt geöffnete Datei %d', 'Zuletzt geöffnete Datei %d ("%s")', 'Zurück', 'Weiter', 'Hilfe',
        'Schließen', 'Registerkarten', '(keine)', 'Zufällige Auswahl', 'Aufrollen', 'Gleiten', 'Einblenden',
        'Aufrollen und strecken', 'Gleiten und strecken', 'Rauschen', 'Rechtecke', 'Kreise', 'Löcher',
        'Anfang', 'Ende', 'Ziehen, um dieses Menü frei schweben zu lassen', 'Erweitern',
        'Nach oben scrollen', 'Nach unten scrollen', 'Ausführen', 'Öffnen', 'Drücken', 'Wechseln', 'Aktivieren', 'Deaktivieren']),
    (1032, "Greek", 1253, 0x08, 0x01, [
        'Πρόσφατο αρχείο %d', 'Πρόσφατο αρχείο %d ("%s")', 'Προηγούμενο', 'Επόμενο', 'Βοήθεια', 'Κλείσιμο',
        'Καρτέλες', '(καμία)', 'Τυχαία επιλογή', 'Ξετύλιγμα', 'Ολίσθηση', 'Εξασθένιση', 'Ξετύλιγμα και τέντωμα',
        'Ολίσθηση και τέντωμα', 'Θόρυβος', 'Πλαίσια', 'Κύκλοι', 'Οπές', 'Αρχή', 'Τέλος',
        'Σύρετε για να γίνει αυτό το μενού αιωρούμενο', 'Ανάπτυξη',
        'Κύλιση προς τα πάνω', 'Κύλιση προς τα κάτω', 'Εκτέλεση', 'Άνοιγμα', 'Πάτημα', 'Εναλλαγή', 'Επιλογή', 'Κατάργηση επιλογής']),
    (1036, "French", 1252, 0x0C, 0x01, [
        'Fichier récent %d', 'Fichier récent %d ("%s")', 'Précédent', 'Suivant', 'Aide', 'Fermer', 'Onglets',
        '(aucune)', 'Sélection aléatoire', 'Déroulement', 'Glissement', 'Fondu', 'Déroulement et étirement',
        'Glissement et étirement', 'Bruit', 'Rectangles', 'Cercles', 'Trous', 'Début', 'Fin',
        'Faites glisser pour rendre ce menu flottant', 'Développer',
        'Défiler vers le haut', 'Défiler vers le bas', 'Exécuter', 'Ouvrir', 'Appuyer', 'Basculer', 'Cocher', 'Décocher']),
    (1038, "Hungarian", 1250, 0x0E, 0x01, [
        'Legutóbbi fájl %d', 'Legutóbbi fájl %d ("%s")', 'Előző', 'Következő', 'Súgó', 'Bezárás', 'Lapok',
        '(nincs)', 'Véletlenszerű', 'Legördülés', 'Becsúszás', 'Elhalványulás', 'Legördülés nyújtással',
        'Becsúszás nyújtással', 'Zaj', 'Dobozok', 'Körök', 'Lyukak', 'Elejére', 'Végére',
        'Húzza el, hogy a menü lebegő legyen', 'Kibontás',
        'Görgetés felfelé', 'Görgetés lefelé', 'Végrehajtás', 'Megnyitás', 'Lenyomás', 'Váltás', 'Bejelölés', 'Jelölés törlése']),
    (1040, "Italian", 1252, 0x10, 0x01, [
        'File recente %d', 'File recente %d ("%s")', 'Precedente', 'Successivo', 'Guida', 'Chiudi', 'Schede',
        '(nessuna)', 'Selezione casuale', 'Srotolamento', 'Scorrimento', 'Dissolvenza',
        'Srotolamento ed estensione', 'Scorrimento ed estensione', 'Disturbo', 'Riquadri', 'Cerchi', 'Fori',
        'Inizio', 'Fine', 'Trascinare per rendere mobile questo menu', 'Espandi',
        'Scorri su', 'Scorri giù', 'Esegui', 'Apri', 'Premi', 'Passa a', 'Seleziona', 'Deseleziona']),
    (1041, "Japanese", 932, 0x11, 0x01, [
        '最近使ったファイル %d', '最近使ったファイル %d ("%s")', '前へ', '次へ', 'ヘルプ', '閉じる', 'タブ',
        '(なし)', 'ランダム', 'ロール', 'スライド', 'フェード', 'ロールとストレッチ', 'スライドとストレッチ',
        'ノイズ', 'ボックス', '円', '穴', '先頭へ', '末尾へ', 'ドラッグするとこのメニューがフローティングになります', '展開',
        '上へスクロール', '下へスクロール', '実行', '開く', '押す', '切り替え', 'オンにする', 'オフにする']),
    (1042, "Korean", 949, 0x12, 0x01, [
        '최근 파일 %d', '최근 파일 %d ("%s")', '이전', '다음', '도움말', '닫기', '탭',
        '(없음)', '임의 선택', '펼치기', '밀어내기', '페이드', '펼치기 및 늘이기', '밀어내기 및 늘이기',
        '노이즈', '상자', '원', '구멍', '처음', '끝', '이 메뉴를 떠 있게 하려면 끄십시오', '확장',
        '위로 스크롤', '아래로 스크롤', '실행', '열기', '누르기', '전환', '선택', '선택 취소']),
    (1043, "Dutch", 1252, 0x13, 0x01, [
        'Recent bestand %d', 'Recent bestand %d ("%s")', 'Vorige', 'Volgende', 'Help', 'Sluiten', 'Tabbladen',
        '(geen)', 'Willekeurige keuze', 'Uitrollen', 'Schuiven', 'Vervagen', 'Uitrollen en uitrekken',
        'Schuiven en uitrekken', 'Ruis', 'Vakken', 'Cirkels', 'Gaten', 'Begin', 'Einde',
        'Sleep om dit menu zwevend te maken', 'Uitvouwen',
        'Omhoog schuiven', 'Omlaag schuiven', 'Uitvoeren', 'Openen', 'Drukken', 'Wisselen', 'Inschakelen', 'Uitschakelen']),
    (1044, "Norwegian (Bokmal)", 1252, 0x14, 0x01, [
        'Nylig fil %d', 'Nylig fil %d ("%s")', 'Forrige', 'Neste', 'Hjelp', 'Lukk', 'Faner',
        '(ingen)', 'Tilfeldig valg', 'Rull ut', 'Skli', 'Ton inn', 'Rull ut og strekk', 'Skli og strekk',
        'Støy', 'Bokser', 'Sirkler', 'Hull', 'Start', 'Slutt', 'Dra for å gjøre denne menyen flytende', 'Utvid',
        'Rull opp', 'Rull ned', 'Utfør', 'Åpne', 'Trykk', 'Bytt', 'Merk av', 'Fjern merking']),
    (1045, "Polish", 1250, 0x15, 0x01, [
        'Ostatni plik %d', 'Ostatni plik %d ("%s")', 'Poprzedni', 'Następny', 'Pomoc', 'Zamknij', 'Karty',
        '(brak)', 'Wybór losowy', 'Rozwijanie', 'Przesuwanie', 'Zanikanie', 'Rozwijanie z rozciąganiem',
        'Przesuwanie z rozciąganiem', 'Szum', 'Prostokąty', 'Koła', 'Otwory', 'Początek', 'Koniec',
        'Przeciągnij, aby menu stało się pływające', 'Rozwiń',
        'Przewiń w górę', 'Przewiń w dół', 'Wykonaj', 'Otwórz', 'Naciśnij', 'Przełącz', 'Zaznacz', 'Usuń zaznaczenie']),
    (1046, "Portuguese (Brazil)", 1252, 0x16, 0x01, [
        'Arquivo recente %d', 'Arquivo recente %d ("%s")', 'Anterior', 'Próximo', 'Ajuda', 'Fechar', 'Guias',
        '(nenhuma)', 'Seleção aleatória', 'Desenrolar', 'Deslizar', 'Esmaecer', 'Desenrolar e esticar',
        'Deslizar e esticar', 'Ruído', 'Caixas', 'Círculos', 'Furos', 'Início', 'Fim',
        'Arraste para tornar este menu flutuante', 'Expandir',
        'Rolar para cima', 'Rolar para baixo', 'Executar', 'Abrir', 'Pressionar', 'Alternar', 'Marcar', 'Desmarcar']),
    (1048, "Romanian", 1250, 0x18, 0x01, [
        'Fişier recent %d', 'Fişier recent %d ("%s")', 'Anterior', 'Următor', 'Ajutor', 'Închidere', 'File',
        '(niciuna)', 'Selecţie aleatorie', 'Derulare', 'Glisare', 'Estompare', 'Derulare şi întindere',
        'Glisare şi întindere', 'Zgomot', 'Casete', 'Cercuri', 'Găuri', 'Început', 'Sfârşit',
        'Glisaţi pentru ca acest meniu să devină flotant', 'Extindere',
        'Derulare în sus', 'Derulare în jos', 'Executare', 'Deschidere', 'Apăsare', 'Comutare', 'Bifare', 'Debifare']),
    (1049, "Russian", 1251, 0x19, 0x01, [
        'Недавний файл %d', 'Недавний файл %d ("%s")', 'Назад', 'Далее', 'Справка', 'Закрыть', 'Вкладки',
        '(нет)', 'Случайный выбор', 'Развёртывание', 'Скольжение', 'Проявление', 'Развёртывание с растяжением',
        'Скольжение с растяжением', 'Шум', 'Прямоугольники', 'Круги', 'Отверстия', 'В начало', 'В конец',
        'Перетащите, чтобы сделать это меню плавающим', 'Развернуть',
        'Прокрутить вверх', 'Прокрутить вниз', 'Выполнить', 'Открыть', 'Нажать', 'Переключить', 'Установить флажок', 'Снять флажок']),
    (1050, "Croatian", 1250, 0x1A, 0x01, [
        'Nedavna datoteka %d', 'Nedavna datoteka %d ("%s")', 'Prethodno', 'Sljedeće', 'Pomoć', 'Zatvori',
        'Kartice', '(nijedna)', 'Slučajni odabir', 'Odmotavanje', 'Klizanje', 'Pretapanje',
        'Odmotavanje i rastezanje', 'Klizanje i rastezanje', 'Šum', 'Okviri', 'Krugovi', 'Rupe', 'Početak',
        'Kraj', 'Povucite da bi ovaj izbornik postao plutajući', 'Proširi',
        'Pomakni gore', 'Pomakni dolje', 'Izvrši', 'Otvori', 'Pritisni', 'Prebaci', 'Označi', 'Poništi oznaku']),
    (1051, "Slovak", 1250, 0x1B, 0x01, [
        'Posledný súbor %d', 'Posledný súbor %d ("%s")', 'Predchádzajúce', 'Ďalšie', 'Pomocník', 'Zavrieť',
        'Karty', '(žiadna)', 'Náhodný výber', 'Rozvinutie', 'Posunutie', 'Prelínanie', 'Rozvinutie a roztiahnutie',
        'Posunutie a roztiahnutie', 'Šum', 'Obdĺžniky', 'Kruhy', 'Diery', 'Začiatok', 'Koniec',
        'Presunutím uvoľníte túto ponuku', 'Rozbaliť',
        'Posunúť nahor', 'Posunúť nadol', 'Vykonať', 'Otvoriť', 'Stlačiť', 'Prepnúť', 'Začiarknuť', 'Zrušiť začiarknutie']),
    (1053, "Swedish", 1252, 0x1D, 0x01, [
        'Senaste fil %d', 'Senaste fil %d ("%s")', 'Föregående', 'Nästa', 'Hjälp', 'Stäng', 'Flikar',
        '(ingen)', 'Slumpmässigt val', 'Rulla ut', 'Glid', 'Tona', 'Rulla ut och sträck', 'Glid och sträck',
        'Brus', 'Rutor', 'Cirklar', 'Hål', 'Början', 'Slut', 'Dra för att göra menyn flytande', 'Expandera',
        'Rulla uppåt', 'Rulla nedåt', 'Kör', 'Öppna', 'Tryck', 'Växla', 'Markera', 'Avmarkera']),
    (1055, "Turkish", 1254, 0x1F, 0x01, [
        'Son dosya %d', 'Son dosya %d ("%s")', 'Önceki', 'Sonraki', 'Yardım', 'Kapat', 'Sekmeler',
        '(yok)', 'Rastgele seçim', 'Açılma', 'Kayma', 'Solma', 'Açılma ve uzama', 'Kayma ve uzama',
        'Parazit', 'Kutular', 'Daireler', 'Delikler', 'Başa', 'Sona',
        'Bu menüyü kayan duruma getirmek için sürükleyin', 'Genişlet',
        'Yukarı kaydır', 'Aşağı kaydır', 'Yürüt', 'Aç', 'Bas', 'Geçiş yap', 'İşaretle', 'İşareti kaldır']),
    (1057, "Indonesian", 1252, 0x21, 0x01, [
        'File terbaru %d', 'File terbaru %d ("%s")', 'Sebelumnya', 'Berikutnya', 'Bantuan', 'Tutup', 'Tab',
        '(tidak ada)', 'Pilihan acak', 'Gulung', 'Geser', 'Pudar', 'Gulung dan regangkan', 'Geser dan regangkan',
        'Derau', 'Kotak', 'Lingkaran', 'Lubang', 'Awal', 'Akhir', 'Seret agar menu ini mengambang', 'Perluas',
        'Gulir ke atas', 'Gulir ke bawah', 'Jalankan', 'Buka', 'Tekan', 'Beralih', 'Centang', 'Hapus centang']),
    (1058, "Ukrainian", 1251, 0x22, 0x01, [
        'Останній файл %d', 'Останній файл %d ("%s")', 'Назад', 'Далі', 'Довідка', 'Закрити', 'Вкладки',
        '(немає)', 'Випадковий вибір', 'Розгортання', 'Ковзання', 'Проявлення', 'Розгортання з розтягуванням',
        'Ковзання з розтягуванням', 'Шум', 'Прямокутники', 'Кола', 'Отвори', 'На початок', 'У кінець',
        'Перетягніть, щоб зробити це меню плаваючим', 'Розгорнути',
        'Прокрутити вгору', 'Прокрутити вниз', 'Виконати', 'Відкрити', 'Натиснути', 'Перемкнути', 'Позначити', 'Зняти позначку']),
    (1059, "Belarusian", 1251, 0x23, 0x01, [
        'Апошні файл %d', 'Апошні файл %d ("%s")', 'Назад', 'Далей', 'Даведка', 'Закрыць', 'Укладкі',
        '(няма)', 'Выпадковы выбар', 'Разгортванне', 'Слізганне', 'Праяўленне', 'Разгортванне з расцягваннем',
        'Слізганне з расцягваннем', 'Шум', 'Прастакутнікі', 'Кругі', 'Адтуліны', 'У пачатак', 'У канец',
        'Перацягніце, каб зрабіць гэта меню плаваючым', 'Разгарнуць',
        'Пракруціць уверх', 'Пракруціць уніз', 'Выканаць', 'Адкрыць', 'Націснуць', 'Пераключыць', 'Адзначыць', 'Зняць адзнаку']),
    (1060, "Slovenian", 1250, 0x24, 0x01, [
        'Nedavna datoteka %d', 'Nedavna datoteka %d ("%s")', 'Prejšnji', 'Naslednji', 'Pomoč', 'Zapri',
        'Zavihki', '(brez)', 'Naključna izbira', 'Odvijanje', 'Drsenje', 'Pojemanje', 'Odvijanje in raztezanje',
        'Drsenje in raztezanje', 'Šum', 'Pravokotniki', 'Krogi', 'Luknje', 'Začetek', 'Konec',
        'Povlecite, da bo ta meni plaval', 'Razširi',
        'Pomakni navzgor', 'Pomakni navzdol', 'Izvedi', 'Odpri', 'Pritisni', 'Preklopi', 'Označi', 'Počisti oznako']),
    (1061, "Estonian", 1257, 0x25, 0x01, [
        'Viimati kasutatud fail %d', 'Viimati kasutatud fail %d ("%s")', 'Eelmine', 'Järgmine', 'Spikker',
        'Sule', 'Vahekaardid', '(puudub)', 'Juhuslik valik', 'Rullimine', 'Libisemine', 'Hajumine',
        'Rullimine ja venitamine', 'Libisemine ja venitamine', 'Müra', 'Kastid', 'Ringid', 'Augud', 'Algusse',
        'Lõppu', 'Lohistage, et see menüü hõljuks', 'Laienda',
        'Keri üles', 'Keri alla', 'Käivita', 'Ava', 'Vajuta', 'Vaheta', 'Märgi', 'Tühjenda märge']),
    (1062, "Latvian", 1257, 0x26, 0x01, [
        'Nesenais fails %d', 'Nesenais fails %d ("%s")', 'Iepriekšējais', 'Nākamais', 'Palīdzība', 'Aizvērt',
        'Cilnes', '(nav)', 'Nejauša izvēle', 'Attīšana', 'Slīdēšana', 'Izbalēšana', 'Attīšana un izstiepšana',
        'Slīdēšana un izstiepšana', 'Troksnis', 'Taisnstūri', 'Apļi', 'Caurumi', 'Uz sākumu', 'Uz beigām',
        'Velciet, lai šī izvēlne kļūtu peldoša', 'Izvērst',
        'Ritināt uz augšu', 'Ritināt uz leju', 'Izpildīt', 'Atvērt', 'Nospiest', 'Pārslēgt', 'Atzīmēt', 'Noņemt atzīmi']),
    (1063, "Lithuanian", 1257, 0x27, 0x01, [
        'Paskutinis failas %d', 'Paskutinis failas %d ("%s")', 'Ankstesnis', 'Kitas', 'Žinynas', 'Uždaryti',
        'Skirtukai', '(nėra)', 'Atsitiktinis pasirinkimas', 'Išvyniojimas', 'Slinkimas', 'Išblukimas',
        'Išvyniojimas ir ištempimas', 'Slinkimas ir ištempimas', 'Triukšmas', 'Stačiakampiai', 'Apskritimai',
        'Skylės', 'Į pradžią', 'Į pabaigą', 'Vilkite, kad šis meniu taptų slankusis', 'Išplėsti',
        'Slinkti aukštyn', 'Slinkti žemyn', 'Vykdyti', 'Atidaryti', 'Paspausti', 'Perjungti', 'Pažymėti', 'Atžymėti']),
    (2052, "Chinese (Simplified)", 936, 0x04, 0x02, [
        '最近的文件 %d', '最近的文件 %d ("%s")', '上一个', '下一个', '帮助', '关闭', '选项卡',
        '(无)', '随机选择', '展开', '滑动', '淡入', '展开并拉伸', '滑动并拉伸',
        '杂色', '方块', '圆形', '孔洞', '最前', '最后', '拖动以使此菜单浮动', '展开',
        '向上滚动', '向下滚动', '执行', '打开', '按下', '切换', '选中', '取消选中']),
    (2074, "Serbian (Latin)", 1250, 0x1A, 0x02, [
        'Nedavna datoteka %d', 'Nedavna datoteka %d ("%s")', 'Prethodno', 'Sledeće', 'Pomoć', 'Zatvori',
        'Kartice', '(nijedna)', 'Slučajan izbor', 'Odmotavanje', 'Klizanje', 'Pretapanje',
        'Odmotavanje i razvlačenje', 'Klizanje i razvlačenje', 'Šum', 'Okviri', 'Krugovi', 'Rupe', 'Početak',
        'Kraj', 'Prevucite da bi ovaj meni postao plutajući', 'Proširi',
        'Pomeri nagore', 'Pomeri nadole', 'Izvrši', 'Otvori', 'Pritisni', 'Prebaci', 'Označi', 'Opozovi oznaku']),
    (3082, "Spanish (Modern Sort)", 1252, 0x0A, 0x03, [
        'Archivo reciente %d', 'Archivo reciente %d ("%s")', 'Anterior', 'Siguiente', 'Ayuda', 'Cerrar', 'Fichas',
        '(ninguna)', 'Selección aleatoria', 'Desenrollar', 'Deslizar', 'Fundido', 'Desenrollar y estirar',
        'Deslizar y estirar', 'Ruido', 'Cuadros', 'Círculos', 'Agujeros', 'Inicio', 'Fin',
        'Arrastre para que este menú sea flotante', 'Expandir',
        'Desplazar hacia arriba', 'Desplazar hacia abajo', 'Ejecutar', 'Abrir', 'Presionar', 'Cambiar', 'Activar', 'Desactivar']),
    (3084, "French (Canada)", 1252, 0x0C, 0x03, [
        'Fichier récent %d', 'Fichier récent %d ("%s")', 'Précédent', 'Suivant', 'Aide', 'Fermer', 'Onglets',
        '(aucune)', 'Sélection aléatoire', 'Déroulement', 'Glissement', 'Fondu', 'Déroulement et étirement',
        'Glissement et étirement', 'Bruit', 'Rectangles', 'Cercles', 'Trous', 'Début', 'Fin',
        'Faites glisser pour rendre ce menu flottant', 'Développer',
        'Défiler vers le haut', 'Défiler vers le bas', 'Exécuter', 'Ouvrir', 'Appuyer', 'Basculer', 'Cocher', 'Décocher']),
]


def rc_literal(text):
    out = []
    for ch in text:
        if ch == '"':
            out.append('""')
        elif ch == '\\':
            out.append('\\\\')
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            out.append('\\x%04X' % ord(ch))
    return 'L"' + ''.join(out) + '"'


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, 'kit', 'resources', 'KitStrings.rc2')
    errors = []
    seen = set()
    lines = [
        '// Generated by tools/gen_kit_strings.py from the translations kept there;',
        '// edit that script, not this file. Included by Kit.rc after KitRes.h.',
        '// Strings are wide literals with \\xNNNN escapes for non-ASCII characters;',
        '// each block names the ANSI code page its texts are converted to.',
        '',
    ]
    for langid, name, codepage, primary, sub, texts in LANGUAGES:
        if langid in seen or langid != (sub << 10 | primary):
            errors.append('bad LANGID %d for %s' % (langid, name))
        seen.add(langid)
        if len(texts) != len(IDS):
            errors.append('%s: %d texts for %d identifiers' % (name, len(texts), len(IDS)))
            continue
        for text in texts:
            try:
                text.encode('cp%d' % codepage)
            except UnicodeEncodeError:
                errors.append('%s: "%s" is not representable in code page %d' % (name, text, codepage))
        lines.append('// %s (%d)' % (name, langid))
        lines.append('#pragma code_page(%d)' % codepage)
        lines.append('LANGUAGE 0x%02X, 0x%02X' % (primary, sub))
        lines.append('STRINGTABLE')
        lines.append('BEGIN')
        for ident, text in zip(IDS, texts):
            lines.append('    %s %s' % (ident, rc_literal(text)))
        lines.append('END')
        lines.append('')
    if len(seen) != 34:
        errors.append('%d languages instead of 34' % len(seen))
    if errors:
        sys.stderr.write('\n'.join(errors) + '\n')
        return 1
    lines.append('#pragma code_page(1252)')
    with open(target, 'w', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
