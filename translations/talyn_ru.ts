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
