<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>CheckCommand</name>
    <message>
        <source>warning: %1, line %2: </source>
        <translation>warning: %1, line %2: </translation>
    </message>
    <message>
        <source>starts with a blank; the loader passes over it</source>
        <translation>starts with a blank; the loader passes over it</translation>
    </message>
    <message>
        <source>a record cut short; the loader passes over it</source>
        <translation>a record cut short; the loader passes over it</translation>
    </message>
    <message>
        <source>the records run on past the header %1 before their end line</source>
        <translation>the records run on past the header %1 before their end line</translation>
    </message>
    <message>
        <source>the header %1 comes before this section&apos;s Length line; the section takes the Length that follows it</source>
        <translation>the header %1 comes before this section&apos;s Length line; the section takes the Length that follows it</translation>
    </message>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 bytes</translation>
    </message>
    <message>
        <source>warning: %1: %2 more like these</source>
        <translation>warning: %1: %2 more like these</translation>
    </message>
    <message>
        <source>  ERROR! Cannot write the file %1</source>
        <translation>  ОШИБКА! Не могу записать файл %1</translation>
    </message>
    <message>
        <source>media: no %1 or %2 section; the package serves %3 only</source>
        <translation>media: no %1 or %2 section; the package serves %3 only</translation>
    </message>
</context>
<context>
    <name>CommandLedger</name>
    <message>
        <source>it is the package itself</source>
        <translation>it is the package itself</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>it cannot be written</translation>
    </message>
    <message>
        <source>talyn: cannot write the report %1: %2; no device was touched.</source>
        <translation>talyn: cannot write the report %1: %2; no device was touched.</translation>
    </message>
</context>
<context>
    <name>DoctorCommand</name>
    <message>
        <source>doctor: &apos;%1&apos; is not a serial port name.</source>
        <translation>doctor: &apos;%1&apos; is not a serial port name.</translation>
    </message>
    <message>
        <source>doctor: the system lists no serial port: plug the adapter in, or name its port with --port.</source>
        <translation>doctor: the system lists no serial port: plug the adapter in, or name its port with --port.</translation>
    </message>
    <message>
        <source>doctor: nothing blocks an update.</source>
        <translation>doctor: nothing blocks an update.</translation>
    </message>
    <message>
        <source>doctor: 1 problem blocks an update.</source>
        <translation>doctor: 1 problem blocks an update.</translation>
    </message>
    <message>
        <source>doctor: %1 problems block an update.</source>
        <translation>doctor: %1 problems block an update.</translation>
    </message>
</context>
<context>
    <name>FleetCommand</name>
    <message>
        <source>talyn: the system lists no serial port; plug the device in, or name its port with --port.</source>
        <translation>talyn: the system lists no serial port; plug the device in, or name its port with --port.</translation>
    </message>
    <message>
        <source>talyn: no device on %1; &apos;-v&apos; tells why each port was passed over, &apos;--port&apos; tries one port only.</source>
        <translation>talyn: no device on %1; &apos;-v&apos; tells why each port was passed over, &apos;--port&apos; tries one port only.</translation>
    </message>
    <message>
        <source>talyn: the system lists no serial port; plug the devices in.</source>
        <translation>talyn: the system lists no serial port; plug the devices in.</translation>
    </message>
    <message>
        <source>talyn: no device answered on %1.</source>
        <translation>talyn: no device answered on %1.</translation>
    </message>
</context>
<context>
    <name>HistoryCommand</name>
    <message>
        <source>runs %1, passed %2, failed %3, yield %4</source>
        <translation>runs %1, passed %2, failed %3, yield %4</translation>
    </message>
    <message>
        <source>RUNS</source>
        <translation>RUNS</translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation>PASSED</translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation>FAILED</translation>
    </message>
    <message>
        <source>YIELD</source>
        <translation>YIELD</translation>
    </message>
    <message>
        <source>MEDIAN</source>
        <translation>MEDIAN</translation>
    </message>
    <message>
        <source>P95</source>
        <translation>P95</translation>
    </message>
    <message>
        <source>history: %1.</source>
        <translation>history: %1.</translation>
    </message>
    <message>
        <source>talyn: cannot read the report %1: %2.</source>
        <translation>talyn: cannot read the report %1: %2.</translation>
    </message>
    <message>
        <source>history: %1: passed over %2.</source>
        <translation>history: %1: passed over %2.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TIME</translation>
    </message>
    <message>
        <source>SLOT</source>
        <translation>SLOT</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>RESULT</translation>
    </message>
    <message>
        <source>REASON</source>
        <translation>REASON</translation>
    </message>
    <message>
        <source>VERSION</source>
        <translation>VERSION</translation>
    </message>
    <message>
        <source>VERS</source>
        <translation>VERS</translation>
    </message>
    <message>
        <source>SOCKET</source>
        <translation>SOCKET</translation>
    </message>
    <message>
        <source>HOUR</source>
        <translation>HOUR</translation>
    </message>
    <message>
        <source>DAY</source>
        <translation>DAY</translation>
    </message>
</context>
<context>
    <name>HistoryTime</name>
    <message>
        <source>local time</source>
        <translation>local time</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>a date</translation>
    </message>
    <message>
        <source>a date and time to the minute</source>
        <translation>a date and time to the minute</translation>
    </message>
    <message>
        <source>a date and time to the second</source>
        <translation>a date and time to the second</translation>
    </message>
    <message>
        <source>%1 in %2, %3: the runs that started %4</source>
        <translation>%1 in %2, %3: the runs that started %4</translation>
    </message>
    <message>
        <source>at %1 or later</source>
        <translation>at %1 or later</translation>
    </message>
    <message>
        <source>before %1</source>
        <translation>before %1</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>LANGUAGE in the settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LedgerFile</name>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>it is a symbolic link to nothing</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>it does not exist</translation>
    </message>
    <message>
        <source>it is a folder, not a ledger file</source>
        <translation>it is a folder, not a ledger file</translation>
    </message>
    <message>
        <source>it is a device, a FIFO or a socket, not a regular file</source>
        <translation>it is a device, a FIFO or a socket, not a regular file</translation>
    </message>
</context>
<context>
    <name>LedgerTarget</name>
    <message>
        <source>an SQLite ledger is written sqlite:PATH</source>
        <translation>an SQLite ledger is written sqlite:PATH</translation>
    </message>
</context>
<context>
    <name>PortDoctor</name>
    <message>
        <source>access</source>
        <translation>access</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>in use</translation>
    </message>
    <message>
        <source>services</source>
        <translation>services</translation>
    </message>
    <message>
        <source>driver</source>
        <translation>driver</translation>
    </message>
    <message>
        <source>device</source>
        <translation>device</translation>
    </message>
    <message>
        <source>name the device&apos;s port; &apos;talyn doctor&apos; without --port lists the ports there are</source>
        <translation>name the device&apos;s port; &apos;talyn doctor&apos; without --port lists the ports there are</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>plug the device in; &apos;talyn doctor&apos; without --port lists the ports there are</source>
        <translation>plug the device in; &apos;talyn doctor&apos; without --port lists the ports there are</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2</source>
        <translation>%1 is not a serial port but %2</translation>
    </message>
    <message>
        <source>its owner and mode cannot be read</source>
        <translation>its owner and mode cannot be read</translation>
    </message>
    <message>
        <source>open in %1</source>
        <translation>open in %1</translation>
    </message>
    <message>
        <source>close it there (or end it: kill %1)</source>
        <translation>close it there (or end it: kill %1)</translation>
    </message>
    <message>
        <source>held only by %1, the simulated device at the line&apos;s other end</source>
        <translation>held only by %1, the simulated device at the line&apos;s other end</translation>
    </message>
    <message>
        <source>locked by %1 through %2</source>
        <translation>locked by %1 through %2</translation>
    </message>
    <message>
        <source>close the port in that program (or end it: kill %1)</source>
        <translation>close the port in that program (or end it: kill %1)</translation>
    </message>
    <message>
        <source>the lock file %1 names process %2, which is gone</source>
        <translation>the lock file %1 names process %2, which is gone</translation>
    </message>
    <message>
        <source>no lock file, and no process has it open</source>
        <translation>no lock file, and no process has it open</translation>
    </message>
    <message>
        <source> (processes of other users not seen: run as root to see them)</source>
        <translation> (processes of other users not seen: run as root to see them)</translation>
    </message>
    <message>
        <source>not a USB adapter: ModemManager and brltty leave it alone</source>
        <translation>not a USB adapter: ModemManager and brltty leave it alone</translation>
    </message>
    <message>
        <source>brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille displays: the port vanishes or is held soon after it is plugged in</source>
        <translation>brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille displays: the port vanishes or is held soon after it is plugged in</translation>
    </message>
    <message>
        <source>sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)</source>
        <translation>sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)</translation>
    </message>
    <message>
        <source>ModemManager runs and probes every new port for a modem, writing to it for some seconds after it appears</source>
        <translation>ModemManager runs and probes every new port for a modem, writing to it for some seconds after it appears</translation>
    </message>
    <message>
        <source>have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; for the adapter, then sudo udevadm control --reload and plug it in again (or sudo systemctl disable --now ModemManager)</source>
        <translation>have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; for the adapter, then sudo udevadm control --reload and plug it in again (or sudo systemctl disable --now ModemManager)</translation>
    </message>
    <message>
        <source>ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty</source>
        <translation>ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty</translation>
    </message>
    <message>
        <source>neither ModemManager nor brltty runs</source>
        <translation>neither ModemManager nor brltty runs</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter</source>
        <translation>%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter</translation>
    </message>
    <message>
        <source>echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=&quot;1&quot; keeps it across plugs)</source>
        <translation>echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=&quot;1&quot; keeps it across plugs)</translation>
    </message>
    <message>
        <source>%1, latency timer %2 ms</source>
        <translation>%1, latency timer %2 ms</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>BLOCKS</source>
        <translation>BLOCKS</translation>
    </message>
    <message>
        <source>this system does not tell which program holds a port</source>
        <translation>this system does not tell which program holds a port</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2 (%3)</source>
        <translation>%1 is not a serial port but %2 (%3)</translation>
    </message>
    <message>
        <source>could not open: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>see the lines above; close whatever holds the port</source>
        <translation>see the lines above; close whatever holds the port</translation>
    </message>
    <message>
        <source>no device answered (is it plugged in and powered, and is this its port?)</source>
        <translation>no device answered (is it plugged in and powered, and is this its port?)</translation>
    </message>
    <message>
        <source>the application firmware (RZ_UNIT)</source>
        <translation>the application firmware (RZ_UNIT)</translation>
    </message>
    <message>
        <source>the boot loader (QLOADER)</source>
        <translation>the boot loader (QLOADER)</translation>
    </message>
    <message>
        <source>an unknown device (&quot;%1&quot;)</source>
        <translation>an unknown device (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>%1 answers; round trip of &quot;n&quot; %2 ms, the line allows %3 ms at %4 bit/s</source>
        <translation>%1 answers; round trip of &quot;n&quot; %2 ms, the line allows %3 ms at %4 bit/s</translation>
    </message>
    <message>
        <source>not asked: the port cannot be used</source>
        <translation>not asked: the port cannot be used</translation>
    </message>
    <message>
        <source>not asked: not a device file</source>
        <translation>not asked: not a device file</translation>
    </message>
    <message>
        <source>%1 %2: %3: %4.</source>
        <translation>%1 %2: %3: %4.</translation>
    </message>
    <message>
        <source> Fix: %1.</source>
        <translation> Fix: %1.</translation>
    </message>
</context>
<context>
    <name>StationCommand</name>
    <message>
        <source>talyn station: watching %1 for devices; Ctrl+C ends.</source>
        <translation>talyn station: watching %1 for devices; Ctrl+C ends.</translation>
    </message>
</context>
<context>
    <name>TCliOptions</name>
    <message>
        <source>Use this port only: a name (ttyUSB0 for /dev/ttyUSB0, COM3) or a path (/dev/pts/7, or slots/s3 from the current folder). Repeat it to update several devices at once.</source>
        <translation>Работать только с этим портом: имя (ttyUSB0 для /dev/ttyUSB0, COM3) или путь (/dev/pts/7 или slots/s3 от текущей папки). Повторите параметр, чтобы обновить несколько устройств сразу.</translation>
    </message>
    <message>
        <source>Every port of the system where a device answers the search, at once.</source>
        <translation>Все порты системы, на которых устройство отвечает на поиск, одновременно.</translation>
    </message>
    <message>
        <source>Line speed in bits per second (default 1000000).</source>
        <translation>Скорость линии в битах в секунду (по умолчанию 1000000).</translation>
    </message>
    <message>
        <source>Write a record of each device run (update, firmware, info, verify) to the ledger: FILE (JSON Lines), sqlite:PATH or postgresql://USER@HOST[:PORT]/DB. history: the ledger to read.</source>
        <translation>Записывать отчёт о каждом запуске на устройстве (update, firmware, info, verify) в журнал: FILE (JSON Lines), sqlite:PATH или postgresql://USER@HOST[:PORT]/DB. history: журнал для чтения.</translation>
    </message>
    <message>
        <source>update: read each media page first and write only the pages that differ.</source>
        <translation>update: сначала прочитать каждую страницу медиа данных и записать только те страницы, что отличаются.</translation>
    </message>
    <message>
        <source>check: write each loaded image to DIR/SECTION.bin.</source>
        <translation>check: записать каждый загруженный образ в DIR/SECTION.bin.</translation>
    </message>
    <message>
        <source>check: count the warnings as failures.</source>
        <translation>check: считать предупреждения ошибками.</translation>
    </message>
    <message>
        <source>history: only the runs started from DATE on: YYYY-MM-DD (from that day&apos;s start), or YYYY-MM-DDTHH:MM[:SS], local time unless it ends in Z or an offset (+03:00). Standard error tells how it was read.</source>
        <translation>history: только запуски, начатые с DATE: YYYY-MM-DD (с начала этого дня) или YYYY-MM-DDTHH:MM[:SS], местное время, если в конце нет Z или смещения (+03:00). Как дата прочитана, сообщается в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>history: only the runs started up to DATE, the whole day, minute or second it names included; written as for --since.</source>
        <translation>history: только запуски, начатые до DATE, включая весь названный день, минуту или секунду; записывается как для --since.</translation>
    </message>
    <message>
        <source>history: only the runs of this slot or port.</source>
        <translation>history: только запуски в этом слоте или на этом порту.</translation>
    </message>
    <message>
        <source>history: list only the runs that failed.</source>
        <translation>history: показать только запуски, завершившиеся ошибкой.</translation>
    </message>
    <message>
        <source>history: the runs as CSV (a spreadsheet); the summary goes to standard error.</source>
        <translation>history: запуски в виде CSV (для электронной таблицы); итог выводится в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>history: one row per socket, reason, hour or day (UTC): runs, passed, failed, yield, and the median and 95th percentile of the cycle time.</source>
        <translation>history: одна строка на гнездо, причину, час или день (UTC): запуски, успешные, неудачные, выход годных, медиана и 95-й процентиль времени цикла.</translation>
    </message>
    <message>
        <source>station: the slots to watch: a path with wildcards in its last part (/dev/serial/by-path/*), or a pattern of port names (COM*). Repeatable.</source>
        <translation>station: слоты, за которыми следить: путь с подстановочными знаками в последней части (/dev/serial/by-path/*) или шаблон имён портов (COM*). Можно повторять.</translation>
    </message>
    <message>
        <source>station: run the station that FILE describes (its package, ledger and labelled sockets), in place of PACKAGE and --slots.</source>
        <translation>station: запустить станцию, описанную в FILE (её пакет, журнал и подписанные гнёзда), вместо PACKAGE и --slots.</translation>
    </message>
    <message>
        <source>station: seconds a plugged device has to answer (default 30).</source>
        <translation>station: сколько секунд подключённое устройство может не отвечать (по умолчанию 30).</translation>
    </message>
    <message>
        <source>station: end after N cycles (passed or failed).</source>
        <translation>station: завершить работу после N циклов (успешных или нет).</translation>
    </message>
    <message>
        <source>station: the events as JSON lines on standard output; the display goes to standard error.</source>
        <translation>station: события в виде строк JSON в стандартный вывод; экран станции выводится в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>Print only the errors and the final line.</source>
        <translation>Выводить только ошибки и итоговую строку.</translation>
    </message>
    <message>
        <source>Also tell on standard error each port the search passed over, and why.</source>
        <translation>Также сообщать в стандартный поток ошибок о каждом порте, пропущенном при поиске, и о причине.</translation>
    </message>
    <message>
        <source>The language of every text: ru (Russian, the default) or en (English). Without it, TALYN_LANGUAGE, then LANGUAGE in the [PARAMS] of the window&apos;s settings file, choose; never the system&apos;s locale.</source>
        <translation>Язык всех текстов: ru (русский, по умолчанию) или en (английский). Без этого параметра язык выбирают TALYN_LANGUAGE, затем LANGUAGE в [PARAMS] файла настроек окна; локаль системы его не выбирает никогда.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Показать версию.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;</source>
        <translation>missing value after &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected value after &apos;%1&apos;</source>
        <translation>unexpected value after &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;--port&apos; needs a port name</source>
        <translation>option &apos;--port&apos; needs a port name</translation>
    </message>
    <message>
        <source>port &apos;%1&apos; is named twice</source>
        <translation>port &apos;%1&apos; is named twice</translation>
    </message>
    <message>
        <source>&apos;--all&apos; and &apos;--port&apos; cannot be used together</source>
        <translation>&apos;--all&apos; and &apos;--port&apos; cannot be used together</translation>
    </message>
    <message>
        <source>&apos;--baud&apos; needs a positive number of bits per second, not &apos;%1&apos;</source>
        <translation>&apos;--baud&apos; needs a positive number of bits per second, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;--%1&apos; needs a positive whole number, not &apos;%2&apos;</source>
        <translation>&apos;--%1&apos; needs a positive whole number, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>&apos;--%1&apos; needs a date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS], with Z or an offset such as +03:00 for other than local time), not &apos;%2&apos;</source>
        <translation>&apos;--%1&apos; needs a date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS], with Z or an offset such as +03:00 for other than local time), not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 %2 read as %3</source>
        <translation>--%1 %2 read as %3</translation>
    </message>
    <message>
        <source>option &apos;--%1&apos; needs %2</source>
        <translation>option &apos;--%1&apos; needs %2</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>a date</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a ledger</source>
        <translation>a ledger</translation>
    </message>
    <message>
        <source>a slot</source>
        <translation>a slot</translation>
    </message>
    <message>
        <source>a station file</source>
        <translation>a station file</translation>
    </message>
    <message>
        <source>option &apos;--by&apos; takes socket, reason, hour or day, not &apos;%1&apos;</source>
        <translation>option &apos;--by&apos; takes socket, reason, hour or day, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;--by&apos; and &apos;--failed&apos; cannot be used together</source>
        <translation>&apos;--by&apos; and &apos;--failed&apos; cannot be used together</translation>
    </message>
    <message>
        <source>option &apos;--%1&apos; is given more than once</source>
        <translation>option &apos;--%1&apos; is given more than once</translation>
    </message>
    <message>
        <source>&apos;-q&apos; and &apos;-v&apos; cannot be used together</source>
        <translation>&apos;-q&apos; and &apos;-v&apos; cannot be used together</translation>
    </message>
    <message>
        <source>&apos;--language&apos; takes ru or en, not &apos;%1&apos;</source>
        <translation>&apos;--language&apos; takes ru or en, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a package file</source>
        <translation>&apos;%1&apos; needs a package file</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;station&apos; needs the slots to watch, with --slots</source>
        <translation>&apos;station&apos; needs the slots to watch, with --slots</translation>
    </message>
    <message>
        <source>&apos;history&apos; needs the ledger to read, with --report</source>
        <translation>&apos;history&apos; needs the ledger to read, with --report</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; does not apply with &apos;--config&apos;: the station file says it</source>
        <translation>option &apos;%1&apos; does not apply with &apos;--config&apos;: the station file says it</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; does not apply to &apos;%2&apos;</source>
        <translation>option &apos;%1&apos; does not apply to &apos;%2&apos;</translation>
    </message>
    <message>
        <source>ports &apos;%1&apos; and &apos;%2&apos; are the same device, %3</source>
        <translation>ports &apos;%1&apos; and &apos;%2&apos; are the same device, %3</translation>
    </message>
    <message>
        <source>Usage: </source>
        <extracomment>The usage&apos;s first line begins with this; the lines of the other forms begin with &quot; or: &quot;, which is as wide.</extracomment>
        <translation>Использование: </translation>
    </message>
    <message>
        <source>  or:  </source>
        <extracomment>As wide as &quot;Usage: &quot;.</extracomment>
        <translation>          или: </translation>
    </message>
    <message>
        <source>talyn: %1. Try &apos;talyn --help&apos;.</source>
        <translation>talyn: %1. Try &apos;talyn --help&apos;.</translation>
    </message>
    <message>
        <source>Updates the firmware and the media data of Talyn devices on serial lines.
The device is found by itself: every serial port of the system is tried
unless --port names one. Log lines go to standard output, errors to
standard error.

Commands:
  update PACKAGE     write the package&apos;s firmware, then its media data
  firmware PACKAGE   write only the package&apos;s firmware
  info               show the device&apos;s software version and date
  verify PACKAGE     compare the device&apos;s media data with the package, and
                     only those: the firmware cannot be read back through
                     the boot loader. Nothing is written. A device found in
                     its boot loader fails, and is left there
  check PACKAGE      read the package and every image in it (no device needed)
  ports              list the serial ports the search tries, in order
  doctor             tell, for each serial port (or the ones named), what
                     stands in the way of an update, and how to fix it
  history            list the runs a ledger holds, and their yield; with
                     --by, a shift&apos;s report: one row per group
  station PACKAGE    update each device plugged into a slot, one after
                     another or several at once, until stopped or --count
Every command takes -q or -v.

While blocks or pages are written, a progress bar is drawn on standard error
when it is a terminal; with several devices, one line per device. Ctrl+C (or
SIGTERM, SIGHUP) stops every running command and releases the devices; a
second one quits at once.</source>
        <extracomment>Lines of at most 79 characters.</extracomment>
        <translation>Обновляет микропрограмму и медиа данные устройств Talyn на последовательных
линиях. Устройство находится само: перебираются все последовательные порты
системы, если --port не называет один из них. Строки журнала выводятся в
стандартный вывод, ошибки — в стандартный поток ошибок.

Команды:
  update PACKAGE     записать микропрограмму пакета, затем его медиа данные
  firmware PACKAGE   записать только микропрограмму пакета
  info               показать версию программного обеспечения устройства и дату
  verify PACKAGE     сравнить медиа данные устройства с пакетом, и только их:
                     микропрограмму нельзя прочитать обратно через загрузчик.
                     Ничего не записывается. Устройство, найденное в режиме
                     загрузчика, даёт ошибку и остаётся в этом режиме
  check PACKAGE      прочитать пакет и все образы в нём (устройство не нужно)
  ports              перечислить последовательные порты в порядке поиска
  doctor             сказать для каждого последовательного порта (или для
                     названных), что мешает обновлению и как это исправить
  history            перечислить запуски из журнала и выход годных; с --by —
                     отчёт за смену: одна строка на группу
  station PACKAGE    обновлять каждое устройство, подключённое в слот, по
                     очереди или несколько сразу, до остановки или --count
Каждая команда принимает -q или -v.

Пока записываются блоки или страницы, в стандартный поток ошибок выводится
индикатор хода работы, если это терминал; для нескольких устройств — по
строке на устройство. Ctrl+C (или SIGTERM, SIGHUP) останавливает все
выполняемые команды и освобождает устройства; второй сигнал завершает
программу сразу.</translation>
    </message>
    <message>
        <source>Exit status: 0 success (with several devices: all of them; station: no
cycle failed or was stopped), 1 failure, 2 usage error.</source>
        <extracomment>Lines of at most 79 characters.</extracomment>
        <translation>Код возврата: 0 — успех (для нескольких устройств — у всех; для station — ни
один цикл не завершился ошибкой и не был остановлен), 1 — ошибка, 2 — ошибка
в командной строке.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Примеры:</translation>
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
    <name>TJsonLinesSink</name>
    <message>
        <source>another program held its lock for %1 s</source>
        <translation>another program held its lock for %1 s</translation>
    </message>
    <message>
        <source>another program held its lock when the stop was asked</source>
        <translation>another program held its lock when the stop was asked</translation>
    </message>
    <message>
        <source>the record was set aside before the lock was free</source>
        <translation>the record was set aside before the lock was free</translation>
    </message>
    <message>
        <source>line</source>
        <translation>line</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>lines</translation>
    </message>
</context>
<context>
    <name>TLedgerWriter</name>
    <message>
        <source>it did not answer within %1 s</source>
        <translation>it did not answer within %1 s</translation>
    </message>
    <message>
        <source>talyn: the report %1 took a record late, after it was kept in %2; that record is in both.</source>
        <translation>talyn: the report %1 took a record late, after it was kept in %2; that record is in both.</translation>
    </message>
    <message>
        <source>talyn: the report %1 answers again; the next records go to it.</source>
        <translation>talyn: the report %1 answers again; the next records go to it.</translation>
    </message>
    <message>
        <source>the stop was asked before it answered</source>
        <translation>the stop was asked before it answered</translation>
    </message>
    <message>
        <source>it has not answered since an earlier record</source>
        <translation>it has not answered since an earlier record</translation>
    </message>
    <message>
        <source>the program was asked to quit before the record was written</source>
        <translation>the program was asked to quit before the record was written</translation>
    </message>
    <message>
        <source>talyn: cannot write to the report %1: %2; the record was kept in %3.</source>
        <translation>talyn: cannot write to the report %1: %2; the record was kept in %3.</translation>
    </message>
    <message>
        <source>talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5</source>
        <translation>talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5</translation>
    </message>
</context>
<context>
    <name>TPostgresSink</name>
    <message>
        <source>a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB</source>
        <translation>a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB</translation>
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
    <name>TSkippedRecords</name>
    <message>
        <source>not JSON</source>
        <translation>not JSON</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <source>without the run&apos;s result</source>
        <translation>without the run&apos;s result</translation>
    </message>
    <message>
        <source>longer than %1 MiB</source>
        <translation>longer than %1 MiB</translation>
    </message>
    <message>
        <source> that holds no run: </source>
        <translation> that holds no run: </translation>
    </message>
    <message>
        <source> that hold no run: </source>
        <translation> that hold no run: </translation>
    </message>
</context>
<context>
    <name>TSqlSink</name>
    <message>
        <source>the database gave no reason</source>
        <translation>the database gave no reason</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 is not installed: %2</source>
        <translation>the Qt SQL driver %1 is not installed: %2</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 cannot be loaded: %2</source>
        <translation>the Qt SQL driver %1 cannot be loaded: %2</translation>
    </message>
    <message>
        <source>the record was set aside before the database answered</source>
        <translation>the record was set aside before the database answered</translation>
    </message>
    <message>
        <source>its tables are of a later version (%1) than this program knows (%2)</source>
        <translation>its tables are of a later version (%1) than this program knows (%2)</translation>
    </message>
    <message>
        <source>row</source>
        <translation>row</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>rows</translation>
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
        <translation type="unfinished">PASSED</translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation type="unfinished">FAILED</translation>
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
        <translation type="unfinished">ok</translation>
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
    <name>TalynCommands</name>
    <message>
        <source>No serial ports found.</source>
        <translation>No serial ports found.</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PATH</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>MANUFACTURER</source>
        <translation>MANUFACTURER</translation>
    </message>
    <message>
        <source>VID:PID</source>
        <translation>VID:PID</translation>
    </message>
    <message>
        <source>SERIAL</source>
        <translation>SERIAL</translation>
    </message>
</context>
<context>
    <name>cli_main</name>
    <message>
        <source>talyn: internal error: %1</source>
        <translation>talyn: internal error: %1</translation>
    </message>
</context>
</TS>
