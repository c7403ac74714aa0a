<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>CommandTable</name>
    <message>
        <source>updated</source>
        <translation>updated</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>verified</translation>
    </message>
    <message>
        <source>read</source>
        <translation>read</translation>
    </message>
</context>
<context>
    <name>DeviceInfo</name>
    <message>
        <source>Reading the controller&apos;s information...</source>
        <translation>Считываю информацию о контроллере...</translation>
    </message>
    <message>
        <source>   The ZELTORN is in its boot loader!</source>
        <translation>   ЗЕЛТОРН в режиме загрузчика!</translation>
    </message>
    <message>
        <source>   No more information is available.</source>
        <translation>   Дополнительная информация недоступна.</translation>
    </message>
    <message>
        <source>   Software version: %1</source>
        <translation>   Версия программного обеспечения: %1</translation>
    </message>
    <message>
        <source>   Date made: %1</source>
        <translation>   Дата создания: %1</translation>
    </message>
</context>
<context>
    <name>FlashTypes</name>
    <message>
        <source>32 frames</source>
        <translation>32 кадра</translation>
    </message>
    <message>
        <source>65 frames</source>
        <translation>65 кадров</translation>
    </message>
    <message>
        <source>131 frames</source>
        <translation>131 кадр</translation>
    </message>
</context>
<context>
    <name>FleetSummary</name>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>no reason logged</source>
        <translation>no reason logged</translation>
    </message>
    <message>
        <source>%1 of %2 devices %3</source>
        <translation>%1 of %2 devices %3</translation>
    </message>
    <message>
        <source>%1; failed: %2</source>
        <translation>%1; failed: %2</translation>
    </message>
</context>
<context>
    <name>HexImageLoader</name>
    <message>
        <source>  ERROR! Cannot open the file!</source>
        <translation>  ОШИБКА! Не могу открыть файл!</translation>
    </message>
    <message>
        <source>  ERROR! Reading the data failed!</source>
        <translation>  ОШИБКА! Ошибка чтения данных!</translation>
    </message>
    <message>
        <source>  ERROR! The FLASH file is not found!</source>
        <translation>  ОШИБКА! Файл FLASH не найден!</translation>
    </message>
    <message>
        <source>  ERROR! An error in the line &quot;Length = ...&quot;!</source>
        <translation>  ОШИБКА! Ошибка в строке &quot;Length = ...&quot;!</translation>
    </message>
    <message>
        <source>   Error! Unexpected end of the file.</source>
        <translation>   Ошибка! Непредвиденный конец файла.</translation>
    </message>
    <message>
        <source>  CRC error in line %1</source>
        <translation>  Ошибка CRC в строке %1</translation>
    </message>
    <message>
        <source>   Address error %1 in line %2</source>
        <translation>   Ошибка адреса %1 в строке %2</translation>
    </message>
    <message>
        <source>   Data length error in line %1</source>
        <translation>   Ошибка длины данных в строке %1</translation>
    </message>
    <message>
        <source>   Data type error in line %1</source>
        <translation>   Ошибка типа данных в строке %1</translation>
    </message>
    <message>
        <source>  Error in the HEX data of line %1</source>
        <translation>  Ошибка в HEX данных строки %1</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>LANGUAGE in the settings file</source>
        <translation>LANGUAGE in the settings file</translation>
    </message>
    <message>
        <source>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</source>
        <translation>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</translation>
    </message>
</context>
<context>
    <name>MediaEntry</name>
    <message>
        <source>   ERROR! Cannot enter programming mode.</source>
        <translation>   ОШИБКА! Не могу войти в режим программирования.</translation>
    </message>
    <message>
        <source>Finding the FLASH type ...</source>
        <translation>Определяю тип FLASH ...</translation>
    </message>
    <message>
        <source>   OK - %1 of memory.</source>
        <translation>   OK - %1 памяти.</translation>
    </message>
</context>
<context>
    <name>Package</name>
    <message>
        <source>   File not found.</source>
        <translation>   Файл не найден.</translation>
    </message>
    <message>
        <source>   No access to the file.</source>
        <translation>   Нет доступа к файлу.</translation>
    </message>
    <message>
        <source>   The file is empty.</source>
        <translation>   Файл пуст.</translation>
    </message>
    <message>
        <source>   This is no update package: it has no [COMMON] section with a VERS key.</source>
        <translation>   Это не пакет обновления: нет раздела [COMMON] с ключом VERS.</translation>
    </message>
    <message>
        <source>ORVEX - Talyn &amp; Talyn-S update v.1.00</source>
        <translation>ORVEX - Обновление Talyn &amp; Talyn-S v.1.00</translation>
    </message>
    <message>
        <source>File loaded successfully.</source>
        <translation>Файл загружен успешно.</translation>
    </message>
    <message>
        <source>Opening the file: %1</source>
        <translation>Открываю файл: %1</translation>
    </message>
    <message>
        <source>   Error opening the file!</source>
        <translation>   Ошибка при открытии файла!</translation>
    </message>
    <message>
        <source>   Error reading the file!</source>
        <translation>   Ошибка при чтении файла!</translation>
    </message>
    <message>
        <source>  Name: %1</source>
        <translation>  Имя: %1</translation>
    </message>
    <message>
        <source>  Version: %1 of %2</source>
        <translation>  Версия: %1 от %2</translation>
    </message>
    <message>
        <source>  Made by: %1</source>
        <translation>  Производство: %1</translation>
    </message>
    <message>
        <source>  Purpose: %1</source>
        <translation>  Назначение: %1</translation>
    </message>
</context>
<context>
    <name>PackagePreflight</name>
    <message>
        <source>  ERROR! The firmware holds not a single block!</source>
        <translation>  ОШИБКА! В прошивке нет ни одного блока!</translation>
    </message>
    <message>
        <source>  ERROR! The size of the media data does not fit the FLASH memory!</source>
        <translation>  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!</translation>
    </message>
    <message>
        <source>it holds no section with an image.</source>
        <translation>в нём нет ни одного раздела с образом.</translation>
    </message>
    <message>
        <source>it holds: %1.</source>
        <translation>в нём есть: %1.</translation>
    </message>
    <message>
        <source>  The package has no section [%1]; %2</source>
        <translation>  В пакете нет раздела [%1]; %2</translation>
    </message>
    <message>
        <source>  The package has none of the sections %1; %2</source>
        <translation>  В пакете нет ни одного из разделов %1; %2</translation>
    </message>
    <message>
        <source>  ERROR! The size of the firmware is not a multiple of %1 bytes!</source>
        <translation>  ОШИБКА! Размер прошивки не кратен %1 байтам!</translation>
    </message>
    <message>
        <source>   ERROR! Section [%1] is damaged:</source>
        <translation>   ОШИБКА! Раздел [%1] повреждён:</translation>
    </message>
</context>
<context>
    <name>PackageSummary</name>
    <message>
        <source>the package&apos;s %1 image does not load</source>
        <translation>the package&apos;s %1 image does not load</translation>
    </message>
    <message>
        <source>the package&apos;s %1 image is empty</source>
        <translation>the package&apos;s %1 image is empty</translation>
    </message>
    <message>
        <source>the package has no CORE image</source>
        <translation>the package has no CORE image</translation>
    </message>
    <message>
        <source>the package has no media image</source>
        <translation>the package has no media image</translation>
    </message>
</context>
<context>
    <name>PortHint</name>
    <message>
        <source>%1 is held by another program: close the program that uses the port (a terminal, another flasher), then try again.</source>
        <translation>%1 is held by another program: close the program that uses the port (a terminal, another flasher), then try again.</translation>
    </message>
    <message>
        <source>%1 is held by another program, %2: close the port there (or end it: kill %3), then try again.</source>
        <translation>%1 is held by another program, %2: close the port there (or end it: kill %3), then try again.</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2: check the port name (&apos;talyn ports&apos; lists the ports).</source>
        <translation>%1 is not a serial port but %2: check the port name (&apos;talyn ports&apos; lists the ports).</translation>
    </message>
    <message>
        <source>could not open %1 (%2): is another program using the port? Close it and try again.</source>
        <translation>could not open %1 (%2): is another program using the port? Close it and try again.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a serial port name; &apos;talyn ports&apos; lists the ports.</source>
        <translation>&apos;%1&apos; is not a serial port name; &apos;talyn ports&apos; lists the ports.</translation>
    </message>
    <message>
        <source>no device answered on %1: check the cable and the power, and that this is the device&apos;s port.</source>
        <translation>no device answered on %1: check the cable and the power, and that this is the device&apos;s port.</translation>
    </message>
    <message>
        <source>the device on %1 was passed over: %2.</source>
        <translation>the device on %1 was passed over: %2.</translation>
    </message>
    <message>
        <source>no device found on %1.</source>
        <translation>no device found on %1.</translation>
    </message>
</context>
<context>
    <name>RunPackage</name>
    <message>
        <source>talyn: %1; no device was touched.</source>
        <translation>talyn: %1; no device was touched.</translation>
    </message>
</context>
<context>
    <name>SimCommandLine</name>
    <message>
        <source>Usage: talyn-sim [OPTIONS]
  or:  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
  or:  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
  or:  talyn-sim --help | --version

Plays a Talyn device on a pseudo-terminal, for the flasher, its tests and its
demo: both of the device&apos;s programs (the application firmware and the boot
loader), the faults of a real line, and on exit what the device holds.

Commands:
  (none)              Creates a pseudo-terminal pair, prints the path of the
                      side the flasher opens (/dev/pts/N) as the first line of
                      standard output, and serves the device side of the
                      protocol until SIGINT or SIGTERM. The flasher may open
                      and close that path as often as it likes. Takes the
                      options below.
  make-package FILE   Writes a valid package (.fwp) from deterministic
                      pseudo-random data: [COMMON] with Russian texts, [CORE]
                      and the chip&apos;s media section as Intel HEX. Defaults:
                      --chip 2C, 30705 firmware bytes (445 blocks of 69), 64
                      pages of the chip&apos;s page size, seed 1. Takes only --chip
                      (2C, 34, 3C or all), --firmware-bytes N, --media-bytes N
                      and --seed N.
  compare PACKAGE     Tells whether the files written by --firmware-out and
                      --flash-out hold exactly the package&apos;s CORE image and
                      its media image for the chip. Takes only --firmware FILE
                      and --flash FILE. Exit status 0 when they do, 1 when not.

Options:

</source>
        <translation>Использование: talyn-sim [ПАРАМЕТРЫ]
  или:  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
  или:  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
  или:  talyn-sim --help | --version

Имитирует устройство Talyn на псевдотерминале для программы обновления, её
тестов и демонстрации: обе программы устройства (прикладную микропрограмму и
загрузчик), сбои настоящей линии, а при выходе — то, что хранит устройство.

Команды:
  (без команды)       Создаёт пару псевдотерминалов, печатает первой строкой
                      стандартного вывода путь той стороны, которую открывает
                      программа обновления (/dev/pts/N), и ведёт сторону
                      устройства в обмене по протоколу до SIGINT или SIGTERM.
                      Программа обновления может открывать и закрывать этот
                      путь сколько угодно раз. Принимает параметры,
                      перечисленные ниже.
  make-package FILE   Записывает правильный пакет (.fwp) из детерминированных
                      псевдослучайных данных: [COMMON] с русскими текстами,
                      [CORE] и раздел медиа данных микросхемы в формате Intel
                      HEX. По умолчанию: --chip 2C, 30705 байт микропрограммы
                      (445 блоков по 69), 64 страницы размера страницы
                      микросхемы, начальное число 1. Принимает только --chip
                      (2C, 34, 3C или all), --firmware-bytes N, --media-bytes N
                      и --seed N.
  compare PACKAGE     Сообщает, содержат ли файлы, записанные по --firmware-out
                      и --flash-out, в точности образ CORE пакета и его образ
                      медиа данных для микросхемы. Принимает только
                      --firmware FILE и --flash FILE. Код завершения 0, если
                      содержат, и 1, если нет.

Параметры:

</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Faults (CMD is a command without its payload: PFLASH B n c L v d W w r X)</source>
        <translation>Сбои (CMD — команда без данных: PFLASH B n c L v d W w r X)</translation>
    </message>
    <message>
        <source>DataFlash at start</source>
        <translation>DataFlash при запуске</translation>
    </message>
    <message>
        <source>Line and output</source>
        <translation>Линия и вывод</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>frame number</source>
        <translation>frame number</translation>
    </message>
    <message>
        <source>frame count</source>
        <translation>frame count</translation>
    </message>
    <message>
        <source>chip</source>
        <translation>chip</translation>
    </message>
    <message>
        <source>page</source>
        <translation>page</translation>
    </message>
    <message>
        <source>bad %1: %2</source>
        <translation>bad %1: %2</translation>
    </message>
    <message>
        <source>--chip must be 2C, 34 or 3C: %1</source>
        <translation>--chip must be 2C, 34 or 3C: %1</translation>
    </message>
    <message>
        <source>frame numbers count from 1: %1</source>
        <translation>frame numbers count from 1: %1</translation>
    </message>
    <message>
        <source>expected CMD:N[:COUNT]: %1</source>
        <translation>expected CMD:N[:COUNT]: %1</translation>
    </message>
    <message>
        <source>--stray needs CMD:N:BEFORE[:AFTER]: %1</source>
        <translation>--stray needs CMD:N:BEFORE[:AFTER]: %1</translation>
    </message>
    <message>
        <source>--stray bytes must be hex, two digits each: %1</source>
        <translation>--stray bytes must be hex, two digits each: %1</translation>
    </message>
    <message>
        <source>--stray needs bytes before or after the answer: %1</source>
        <translation>--stray needs bytes before or after the answer: %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--language must be ru or en: %1</source>
        <translation>--language must be ru or en: %1</translation>
    </message>
    <message>
        <source>  --chip 2C|34|3C        the DataFlash chip: status AC, B4 or BC (density code
                         0x2C and 0x34: 528-byte pages, 0x3C: 1056-byte pages)
</source>
        <translation>  --chip 2C|34|3C        микросхема DataFlash: байт состояния AC, B4 или BC
                         (код ёмкости 0x2C и 0x34: страницы по 528 байт,
                         0x3C: страницы по 1056 байт)
</translation>
    </message>
    <message>
        <source>  --status HEX           the DataFlash status byte answered to &quot;c&quot; (default AC)
</source>
        <translation>  --status HEX           байт состояния DataFlash в ответе на &quot;c&quot; (по
                         умолчанию AC)
</translation>
    </message>
    <message>
        <source>  --boot-loader          start in the boot loader (&quot;QLOADER&quot;) instead of the
                         application firmware (&quot;RZ_UNIT&quot;)
</source>
        <translation>  --boot-loader          начать в загрузчике (&quot;QLOADER&quot;), а не в прикладной
                         микропрограмме (&quot;RZ_UNIT&quot;)
</translation>
    </message>
    <message>
        <source>  --fuse HEX6            the three fuse and lock bytes answered to &quot;L&quot;
                         (default D100FC); fewer digits give a short answer
</source>
        <translation>  --fuse HEX6            три байта FUSE и LOCK в ответе на &quot;L&quot; (по умолчанию
                         D100FC); меньше цифр — короткий ответ
</translation>
    </message>
    <message>
        <source>--fuse needs up to six hex digits, two per byte: %1</source>
        <translation>--fuse needs up to six hex digits, two per byte: %1</translation>
    </message>
    <message>
        <source>  --device-version TEXT  the answer to &quot;v&quot; (default 2.15)
</source>
        <translation>  --device-version TEXT  ответ на &quot;v&quot; (по умолчанию 2.15)
</translation>
    </message>
    <message>
        <source>  --date TEXT            the answer to &quot;d&quot; (default 12.11.2026)
</source>
        <translation>  --date TEXT            ответ на &quot;d&quot; (по умолчанию 12.11.2026)
</translation>
    </message>
    <message>
        <source>  --identity-after-boot TEXT
                         answer &quot;n&quot; with TEXT instead of &quot;QLOADER&quot; in the boot
                         loader
</source>
        <translation>  --identity-after-boot TEXT
                         отвечать на &quot;n&quot; текстом TEXT вместо &quot;QLOADER&quot; в
                         загрузчике
</translation>
    </message>
    <message>
        <source>  --drop CMD:N[:COUNT]   ignore the N-th frame of CMD (counted from 1) and the
                         COUNT-1 frames of CMD after it (default COUNT 1), as
                         if they were lost on the line: no answer, no effect
</source>
        <translation>  --drop CMD:N[:COUNT]   пропустить N-й кадр CMD (счёт с 1) и COUNT-1 кадров
                         CMD после него (по умолчанию COUNT 1), как если бы
                         они потерялись на линии: ни ответа, ни действия
</translation>
    </message>
    <message>
        <source>  --nak CMD:N[:COUNT]    answer those frames with &apos;?&apos; instead of acting on them
</source>
        <translation>  --nak CMD:N[:COUNT]    отвечать на эти кадры &apos;?&apos; вместо того, чтобы
                         выполнять их
</translation>
    </message>
    <message>
        <source>  --refuse CMD           answer every CMD with a lone ESC
</source>
        <translation>  --refuse CMD           отвечать на каждую команду CMD одиночным ESC
</translation>
    </message>
    <message>
        <source>  --extra-byte CMD       append one extra CR to every reply to CMD
</source>
        <translation>  --extra-byte CMD       добавлять лишний CR к каждому ответу на CMD
</translation>
    </message>
    <message>
        <source>  --corrupt-page K[:always]
                         flip one bit in the read-back of page K, the first
                         time only or every time
</source>
        <translation>  --corrupt-page K[:always]
                         инвертировать один бит в обратном чтении страницы
                         K: только в первый раз или каждый раз
</translation>
    </message>
    <message>
        <source>--corrupt-page needs K or K:always</source>
        <translation>--corrupt-page needs K or K:always</translation>
    </message>
    <message>
        <source>  --corrupt-hex-page K   put a non-hex character into the first read-back of
                         page K
</source>
        <translation>  --corrupt-hex-page K   вставить не шестнадцатеричный символ в первое
                         обратное чтение страницы K
</translation>
    </message>
    <message>
        <source>  --chunk SIZE:DELAYMS   send replies in pieces of SIZE bytes, DELAYMS apart
</source>
        <translation>  --chunk SIZE:DELAYMS   посылать ответы кусками по SIZE байт с промежутком
                         DELAYMS мс
</translation>
    </message>
    <message>
        <source>--chunk needs SIZE:DELAYMS</source>
        <translation>--chunk needs SIZE:DELAYMS</translation>
    </message>
    <message>
        <source>chunk size</source>
        <translation>chunk size</translation>
    </message>
    <message>
        <source>chunk delay</source>
        <translation>chunk delay</translation>
    </message>
    <message>
        <source>  --handshake-from K     answer &quot;PFLASH&quot; only from the K-th try on; the count
                         starts again after each answer and each new open
</source>
        <translation>  --handshake-from K     отвечать на &quot;PFLASH&quot; только с K-й попытки; счёт
                         начинается заново после каждого ответа и каждого
                         нового открытия
</translation>
    </message>
    <message>
        <source>  --silent-after N       answer nothing after the first N frames
</source>
        <translation>  --silent-after N       ничего не отвечать после первых N кадров
</translation>
    </message>
    <message>
        <source>  --hang-up-after N      close the line when frame N+1 arrives, as an
                         unplugged cable would
</source>
        <translation>  --hang-up-after N      закрыть линию с приходом кадра N+1, как при
                         выдернутом кабеле
</translation>
    </message>
    <message>
        <source>  --late CMD:N[:COUNT]   act on those frames of CMD, but answer them late
                         (by --late-by MS, default 300); every later answer
                         waits behind them, as on a busy device
</source>
        <translation>  --late CMD:N[:COUNT]   выполнять эти кадры CMD, но отвечать на них поздно
                         (на --late-by MS, по умолчанию 300); каждый
                         следующий ответ ждёт за ними, как у занятого
                         устройства
</translation>
    </message>
    <message>
        <source>  --late-by MS           how late --late answers come
</source>
        <translation>  --late-by MS           насколько поздно приходят ответы --late
</translation>
    </message>
    <message>
        <source>  --lose-answer CMD:N[:COUNT]
                         act on those frames of CMD, but lose their answers
</source>
        <translation>  --lose-answer CMD:N[:COUNT]
                         выполнять эти кадры CMD, но терять ответы на них
</translation>
    </message>
    <message>
        <source>  --stall-after N:MS     after answering frame N, read nothing from the line
                         for MS ms: the flasher&apos;s writes find no room
</source>
        <translation>  --stall-after N:MS     ответив на кадр N, ничего не читать с линии MS мс:
                         записи программы обновления не находят места
</translation>
    </message>
    <message>
        <source>--stall-after needs N:MS</source>
        <translation>--stall-after needs N:MS</translation>
    </message>
    <message>
        <source>stall time</source>
        <translation>stall time</translation>
    </message>
    <message>
        <source>  --ignore-leave         &quot;X&quot; does not take the device out of its boot loader
</source>
        <translation>  --ignore-leave         &quot;X&quot; не выводит устройство из загрузчика
</translation>
    </message>
    <message>
        <source>  --stray CMD:N:BEFORE[:AFTER]
                         the line adds the bytes BEFORE just ahead of the
                         answer to the N-th frame of CMD, and AFTER right
                         behind it (each in hex, either may be empty:
                         W:10:3F adds &quot;?&quot; before, W:10::0D a CR after); the
                         device acts on the frame as it would without them;
                         may be given more than once
</source>
        <translation>  --stray CMD:N:BEFORE[:AFTER]
                         линия добавляет байты BEFORE прямо перед ответом
                         на N-й кадр CMD и байты AFTER сразу после него
                         (оба в hex, любой может быть пуст: W:10:3F
                         добавляет &quot;?&quot; перед ответом, W:10::0D — CR после);
                         устройство выполняет кадр так же, как без них;
                         можно задать несколько раз
</translation>
    </message>
    <message>
        <source>  --power-cut CMD:N      the power fails when the N-th frame of CMD arrives:
                         that frame is lost, the line goes dead and the
                         simulator ends (with --state, the device&apos;s memory
                         is kept for the next start)
</source>
        <translation>  --power-cut CMD:N      питание пропадает с приходом N-го кадра CMD: этот
                         кадр теряется, линия умолкает, и симулятор
                         завершается (с --state память устройства
                         сохраняется до следующего запуска)
</translation>
    </message>
    <message>
        <source>--power-cut needs CMD:N: %1</source>
        <translation>--power-cut needs CMD:N: %1</translation>
    </message>
    <message>
        <source>  --line-rate BPS        bytes per second in both directions; 100000 is the
                         real device&apos;s 1,000,000 bit/s line (default:
                         unlimited)
</source>
        <translation>  --line-rate BPS        байт в секунду в обе стороны; 100000 — это линия
                         настоящего устройства на 1 000 000 бит/с (по
                         умолчанию без ограничения)
</translation>
    </message>
    <message>
        <source>  --flash-in FILE        the chip holds FILE from page 0 on: a dump written by
                         --flash-out (its page size must be the chip&apos;s), or
                         raw bytes such as &apos;talyn check --dump&apos; writes; the
                         rest of the chip reads as FF
</source>
        <translation>  --flash-in FILE        микросхема содержит FILE начиная со страницы 0:
                         дамп, записанный --flash-out (размер его страниц
                         должен быть как у микросхемы), или просто байты,
                         какие пишет &apos;talyn check --dump&apos;; остальная часть
                         микросхемы читается как FF
</translation>
    </message>
    <message>
        <source>  --attach TTY           serve on an existing tty instead of a new pty
</source>
        <translation>  --attach TTY           работать на существующем tty вместо нового pty
</translation>
    </message>
    <message>
        <source>  --link PATH            make a symbolic link at PATH to the port once it
                         serves, and remove it when the simulator ends (by
                         a signal, a hang-up or a power cut too): a device
                         plugged into a slot while it runs
                         (SIGUSR1 takes the device off its adapter, the port
                         staying, so that nothing answers; SIGUSR2 puts it
                         back: a fixture that keeps its adapter)
</source>
        <translation>  --link PATH            когда порт начнёт работать, создать на него
                         символическую ссылку PATH и удалить её при
                         завершении симулятора (также по сигналу, разрыву
                         линии или отключению питания): устройство,
                         вставленное в гнездо во время работы
                         (SIGUSR1 снимает устройство с адаптера, порт
                         остаётся, так что никто не отвечает; SIGUSR2
                         возвращает его: приспособление, которое сохраняет
                         свой адаптер)
</translation>
    </message>
    <message>
        <source>--link needs a path</source>
        <translation>--link needs a path</translation>
    </message>
    <message>
        <source>  --exit-on-hangup       also stop when the flasher closes the line after
                         having opened it
</source>
        <translation>  --exit-on-hangup       завершаться и тогда, когда программа обновления,
                         открыв линию, закрывает её
</translation>
    </message>
    <message>
        <source>  --firmware-out FILE    on exit, write the firmware bytes received by &quot;W&quot;
</source>
        <translation>  --firmware-out FILE    при выходе записать байты микропрограммы, принятые
                         по &quot;W&quot;
</translation>
    </message>
    <message>
        <source>  --flash-out FILE       on exit, write the DataFlash: a line
                         &quot;PAGESIZE &lt;n&gt; STATUS &lt;hex&gt;&quot;, then the chip&apos;s bytes
                         from page 0 to the highest written page (unwritten
                         pages as FF)
</source>
        <translation>  --flash-out FILE       при выходе записать DataFlash: строку
                         &quot;PAGESIZE &lt;n&gt; STATUS &lt;hex&gt;&quot;, затем байты микросхемы
                         от страницы 0 до старшей записанной страницы
                         (незаписанные страницы как FF)
</translation>
    </message>
    <message>
        <source>  --trace-out FILE       on exit, write every received frame as a line
                         &quot;&lt;ms since start&gt; &lt;text&gt;&quot;; only then are the frames
                         kept while it serves
</source>
        <translation>  --trace-out FILE       при выходе записать каждый принятый кадр строкой
                         &quot;&lt;мс от запуска&gt; &lt;текст&gt;&quot;; только тогда кадры
                         сохраняются во время работы
</translation>
    </message>
    <message>
        <source>  --state FILE           the device&apos;s memory across restarts: read at start
                         when FILE exists (firmware, whether it is whole,
                         DataFlash), written at exit and at a power cut; a
                         device whose firmware was cut off starts in its
                         boot loader
</source>
        <translation>  --state FILE           память устройства между перезапусками: читается при
                         запуске, если FILE существует (микропрограмма,
                         цела ли она, DataFlash), записывается при выходе и
                         при отключении питания; устройство, чья
                         микропрограмма была прервана, запускается в
                         загрузчике
</translation>
    </message>
    <message>
        <source>  -h, --help             show this text and exit
</source>
        <translation>  -h, --help             показать этот текст и выйти
</translation>
    </message>
    <message>
        <source>  --version              show the program&apos;s version and exit; followed by a
                         value that does not start with &quot;-&quot;, the old
                         spelling of --device-version (warned about)
</source>
        <translation>  --version              показать версию программы и выйти; со значением,
                         которое не начинается с &quot;-&quot;, — старое написание
                         --device-version (с предупреждением)
</translation>
    </message>
    <message>
        <source>--version %1 is the old spelling of --device-version %1; it will mean the program&apos;s version only in the next release</source>
        <translation>--version %1 is the old spelling of --device-version %1; it will mean the program&apos;s version only in the next release</translation>
    </message>
    <message>
        <source>  --language LANG        the language of the texts: ru (Russian, the default)
                         or en (English), for make-package and compare too;
                         without it, the TALYN_LANGUAGE variable chooses
</source>
        <translation>  --language LANG        язык текстов: ru (русский, по умолчанию) или en
                         (английский), и для make-package и compare; без
                         него язык выбирает переменная TALYN_LANGUAGE
</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>make-package: unexpected argument %1</source>
        <translation>make-package: unexpected argument %1</translation>
    </message>
    <message>
        <source>make-package needs a FILE</source>
        <translation>make-package needs a FILE</translation>
    </message>
    <message>
        <source>compare: unexpected argument %1</source>
        <translation>compare: unexpected argument %1</translation>
    </message>
    <message>
        <source>compare needs a PACKAGE and --firmware FILE and/or --flash FILE</source>
        <translation>compare needs a PACKAGE and --firmware FILE and/or --flash FILE</translation>
    </message>
</context>
<context>
    <name>SimCompare</name>
    <message>
        <source>cannot load section %1 of %2: %3</source>
        <translation>cannot load section %1 of %2: %3</translation>
    </message>
    <message>
        <source>firmware: %1 bytes in %2 blocks, equal to CORE</source>
        <translation>firmware: %1 bytes in %2 blocks, equal to CORE</translation>
    </message>
    <message>
        <source>firmware: DIFFERS from CORE: received %1 bytes, expected %2 (%3 blocks); first difference at byte %4</source>
        <translation>firmware: DIFFERS from CORE: received %1 bytes, expected %2 (%3 blocks); first difference at byte %4</translation>
    </message>
    <message>
        <source>media: %1 bytes in %2 pages of %3 bytes, equal to %4</source>
        <translation>media: %1 bytes in %2 pages of %3 bytes, equal to %4</translation>
    </message>
    <message>
        <source>media: DIFFERS from %1: the device holds %2 pages, the image needs %3; first difference at byte %4</source>
        <translation>media: DIFFERS from %1: the device holds %2 pages, the image needs %3; first difference at byte %4</translation>
    </message>
    <message>
        <source>%1 is not a DataFlash dump of talyn-sim</source>
        <translation>%1 is not a DataFlash dump of talyn-sim</translation>
    </message>
    <message>
        <source>the device holds exactly the package&apos;s images</source>
        <translation>the device holds exactly the package&apos;s images</translation>
    </message>
    <message>
        <source>the device does NOT hold the package&apos;s images</source>
        <translation>the device does NOT hold the package&apos;s images</translation>
    </message>
</context>
<context>
    <name>SimFiles</name>
    <message>
        <source>%1 is not a device state written by --state</source>
        <translation>%1 is not a device state written by --state</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 holds pages of %2 bytes, the chip&apos;s are %3</source>
        <translation>%1 holds pages of %2 bytes, the chip&apos;s are %3</translation>
    </message>
</context>
<context>
    <name>SimMain</name>
    <message>
        <source>Try &apos;talyn-sim --help&apos;.</source>
        <translation>Try &apos;talyn-sim --help&apos;.</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source> %1 %2 bytes;</source>
        <translation> %1 %2 bytes;</translation>
    </message>
    <message>
        <source>%1 already holds the DataFlash; --flash-in would replace it</source>
        <translation>%1 already holds the DataFlash; --flash-in would replace it</translation>
    </message>
    <message>
        <source>cannot create a pseudo-terminal: %1</source>
        <translation>cannot create a pseudo-terminal: %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>cannot make the link %1: %2</source>
        <translation>cannot make the link %1: %2</translation>
    </message>
    <message>
        <source>it is there already</source>
        <translation>it is there already</translation>
    </message>
    <message>
        <source>the folder does not take it</source>
        <translation>the folder does not take it</translation>
    </message>
    <message>
        <source>%1, DataFlash status %2 (%3-byte pages), serving on %4</source>
        <translation>%1, DataFlash status %2 (%3-byte pages), serving on %4</translation>
    </message>
    <message>
        <source>boot loader</source>
        <translation>boot loader</translation>
    </message>
    <message>
        <source>application firmware</source>
        <translation>application firmware</translation>
    </message>
    <message>
        <source>stopped after %1 frames; holds %2 firmware bytes and %3 DataFlash pages</source>
        <translation>stopped after %1 frames; holds %2 firmware bytes and %3 DataFlash pages</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>warning: %1</translation>
    </message>
</context>
<context>
    <name>SimPackageReader</name>
    <message>
        <source>not a record</source>
        <translation>not a record</translation>
    </message>
    <message>
        <source>wrong checksum</source>
        <translation>wrong checksum</translation>
    </message>
    <message>
        <source>data past the image&apos;s end</source>
        <translation>data past the image&apos;s end</translation>
    </message>
    <message>
        <source>an address record of %1 bytes</source>
        <translation>an address record of %1 bytes</translation>
    </message>
    <message>
        <source>record type %1</source>
        <translation>record type %1</translation>
    </message>
    <message>
        <source>no [%1] section</source>
        <translation>no [%1] section</translation>
    </message>
    <message>
        <source>line %1: a Length line without a length</source>
        <translation>line %1: a Length line without a length</translation>
    </message>
    <message>
        <source>no Length line after [%1]</source>
        <translation>no Length line after [%1]</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>[%1] has no end line</source>
        <translation>[%1] has no end line</translation>
    </message>
</context>
<context>
    <name>StopText</name>
    <message>
        <source>Stopped by the operator!</source>
        <translation>Прервано пользователем!</translation>
    </message>
</context>
<context>
    <name>TDeviceFinder</name>
    <message>
        <source>not a port name</source>
        <translation>not a port name</translation>
    </message>
    <message>
        <source>could not open: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>no answer to the handshake</source>
        <translation>no answer to the handshake</translation>
    </message>
    <message>
        <source>no answer to the DataFlash status query</source>
        <translation>no answer to the DataFlash status query</translation>
    </message>
    <message>
        <source>DataFlash status not recognised</source>
        <translation>DataFlash status not recognised</translation>
    </message>
    <message>
        <source>unknown identity: %1</source>
        <translation>unknown identity: %1</translation>
    </message>
</context>
<context>
    <name>TDeviceLogDialog</name>
    <message>
        <source>The log of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDeviceWorker</name>
    <message>
        <source>talyn: passed over %1: %2</source>
        <translation>talyn: passed over %1: %2</translation>
    </message>
</context>
<context>
    <name>TFirmwareUpdate</name>
    <message>
        <source>Updating the firmware...</source>
        <translation>Обновление микропрограммы...</translation>
    </message>
    <message>
        <source>   ERROR! Cannot enter the boot loader.</source>
        <translation>   ОШИБКА! Не могу войти в режим загрузчика.</translation>
    </message>
    <message>
        <source>   ERROR! The exchange with the controller failed.</source>
        <translation>   ОШИБКА! Ошибка при работе с контроллером.</translation>
    </message>
</context>
<context>
    <name>TFleetConsole</name>
    <message>
        <source>running</source>
        <translation>running</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>done</source>
        <translation>done</translation>
    </message>
</context>
<context>
    <name>TLanguageSwitch</name>
    <message>
        <source>The chosen language takes effect at the next start of the program.</source>
        <translation>Выбранный язык вступит в силу при следующем запуске программы.</translation>
    </message>
    <message>
        <source>The language could not be saved: the settings file %1 cannot be written.</source>
        <translation>Язык не сохранён: файл настроек %1 недоступен для записи.</translation>
    </message>
</context>
<context>
    <name>TLiveBlock</name>
    <message>
        <source>... %1 more: %2</source>
        <translation>... %1 more: %2</translation>
    </message>
</context>
<context>
    <name>TMediaPageWriter</name>
    <message>
        <source>   ERROR! Writing the data failed.</source>
        <translation>   ОШИБКА! Ошибка записи данных.</translation>
    </message>
</context>
<context>
    <name>TMediaUpdate</name>
    <message>
        <source>Updating the media data...</source>
        <translation>Обновление медиа данных...</translation>
    </message>
    <message>
        <source>   Pages written: %1, already right: %2.</source>
        <translation>   Страниц записано: %1, уже были верны: %2.</translation>
    </message>
</context>
<context>
    <name>TMediaVerify</name>
    <message>
        <source>Comparing the media data with the package...</source>
        <translation>Сверяю медиа данные с пакетом...</translation>
    </message>
    <message>
        <source>   Every page matches the package: %1 of %1.</source>
        <translation>   Все страницы совпадают с пакетом: %1 из %1.</translation>
    </message>
    <message>
        <source>   ERROR! Pages that differ: %1 of %2; the first: %3.</source>
        <translation>   ОШИБКА! Отличаются страниц: %1 из %2; первые: %3.</translation>
    </message>
</context>
<context>
    <name>TProgressState</name>
    <message>
        <source>  %1 KB/s</source>
        <translation>  %1 KB/s</translation>
    </message>
    <message>
        <source>  left %1:%2</source>
        <translation>  left %1:%2</translation>
    </message>
    <message>
        <source>  left --:--</source>
        <translation>  left --:--</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>blocks</translation>
    </message>
    <message>
        <source>pages</source>
        <translation>pages</translation>
    </message>
</context>
<context>
    <name>TQtSerialPort</name>
    <message>
        <source>The port is locked by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transmit queue cannot take %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line takes no more bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSearchLines</name>
    <message>
        <source>ZELTORN Lite Version found on port %1</source>
        <translation>ЗЕЛТОРН Lite Version обнаружен на порту %1</translation>
    </message>
    <message>
        <source>ERROR! The ZELTORN is not connected to the computer.</source>
        <translation>ОШИБКА! ЗЕЛТОРН не подключен к компьютеру.</translation>
    </message>
    <message>
        <source>ERROR! The controller is not connected to the computer.</source>
        <translation>ОШИБКА! Контроллер не подключен к компьютеру.</translation>
    </message>
    <message>
        <source>Check the cable and the power, and try again.</source>
        <translation>Проверьте кабель, питание и повторите снова.</translation>
    </message>
</context>
<context>
    <name>TStationTile</name>
    <message>
        <source>last: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer yet (asked %1 times)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not started: the station is ending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMPTY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAITING FOR THE DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLASHING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEFT ALONE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TStationWindow</name>
    <message>
        <source>%1 — Talyn Flasher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(pinned)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passed %1  failed %2  yield %3  %4 devices in the last 60 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ledger %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOT WRITTEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ledger %1 cannot be written: the records go to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices are being flashed. Stop every cycle, release the devices and close?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping the cycles…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TUpdateSession</name>
    <message>
        <source>VERIFICATION ended with errors!</source>
        <translation>ПРОВЕРКА завершена с ошибками!</translation>
    </message>
    <message>
        <source>   The firmware is not verified: the boot loader does not let it be read back.</source>
        <translation>   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно.</translation>
    </message>
    <message>
        <source>   The ZELTORN is left in its boot loader: the firmware may be written only in part, an UPDATE is needed.</source>
        <translation>   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма может быть записана не полностью, нужно ОБНОВЛЕНИЕ.</translation>
    </message>
    <message>
        <source>UPDATE started, please wait...</source>
        <translation>ОБНОВЛЕНИЕ начато, ожидайте...</translation>
    </message>
    <message>
        <source>Firmware UPDATE started, please wait...</source>
        <translation>ОБНОВЛЕНИЕ микропрограммы начато, ожидайте...</translation>
    </message>
    <message>
        <source>UPDATE finished successfully!</source>
        <translation>ОБНОВЛЕНИЕ завершено успешно!</translation>
    </message>
    <message>
        <source>VERIFICATION started, please wait...</source>
        <translation>ПРОВЕРКА начата, ожидайте...</translation>
    </message>
    <message>
        <source>VERIFICATION finished: the ZELTORN&apos;s media data match the package.</source>
        <translation>ПРОВЕРКА завершена: медиа данные ЗЕЛТОРНа совпадают с пакетом.</translation>
    </message>
    <message>
        <source>   ERROR! The ZELTORN is in its boot loader: the firmware may be written only in part, an UPDATE is needed.</source>
        <translation>   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма может быть записана не полностью, нужно ОБНОВЛЕНИЕ.</translation>
    </message>
    <message>
        <source>The update ended with errors!</source>
        <translation>Обновление завершено с ошибками!</translation>
    </message>
    <message>
        <source>The ZELTORN is unchanged: nothing was written to it.</source>
        <translation>ЗЕЛТОРН не изменён: в него ничего не записано.</translation>
    </message>
    <message>
        <source>The ZELTORN will not work properly.</source>
        <translation>Работа ЗЕЛТОРНа будет неправильной.</translation>
    </message>
    <message>
        <source>Run the update again!</source>
        <translation>Повторите процесс обновления заново!</translation>
    </message>
</context>
<context>
    <name>TWinSerialPort</name>
    <message>
        <source>The port is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transmit queue cannot take %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line takes no more bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnhandledFailure</name>
    <message>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
    </message>
</context>
<context>
    <name>UpdateTexts</name>
    <message>
        <source>   ERROR! Cannot load the data.</source>
        <translation>   ОШИБКА! Не могу загрузить данные.</translation>
    </message>
    <message>
        <source>Loading the firmware file ...</source>
        <translation>Загружаю файл прошивки ...</translation>
    </message>
    <message>
        <source>Loading the media data file ...</source>
        <translation>Загружаю файл медиа данных ...</translation>
    </message>
    <message>
        <source>   The data was loaded into the ZELTORN.</source>
        <translation>   Данные успешно загружены в ЗЕЛТОРН.</translation>
    </message>
    <message>
        <source>   ERROR loading the data.</source>
        <translation>   ОШИБКА загрузки данных.</translation>
    </message>
    <message>
        <source>WARNING! The FUSE and LOCK bits are set to a wrong value!</source>
        <translation>ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!</translation>
    </message>
    <message>
        <source>   ERROR talking to the controller!</source>
        <translation>   ОШИБКА при работе с контроллером!</translation>
    </message>
    <message>
        <source>DATA FLASH error!</source>
        <translation>Ошибка DATA FLASH!</translation>
    </message>
</context>
</TS>
