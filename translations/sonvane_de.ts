<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Channels</name>
    <message>
        <location filename="../ui/form4.cpp" line="+78"/>
        <source>       Select the channels that you want to see in Sonvane.</source>
        <translation>       Wählen Sie die Kanäle, die Sonvane zeigen soll.</translation>
    </message>
</context>
<context>
    <name>ChannelsDialog</name>
    <message>
        <location line="+17"/>
        <source>Play Channel</source>
        <translation>Wiedergabekanäle</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rec Channel</source>
        <translation>Aufnahmekanäle</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>All Tune</source>
        <translation>Klangregelung</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Click here to see your configuration.</source>
        <translation>Hier klicken, um Ihre Einstellungen anzuzeigen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to hide, use the siler bordes to move..</source>
        <translation>Zum Ausblenden klicken; mit den silbernen Rändern verschieben.</translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <location filename="../mixer/drivers/alsamapping.cpp" line="+16"/>
        <location filename="../mixer/drivers/pulsemapping.cpp" line="+262"/>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <location filename="../mixer/drivers/regularfile.cpp" line="+18"/>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it is %1, not a regular file</source>
        <translation>es ist %1, keine normale Datei</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <location filename="../shell/config.cpp" line="+124"/>
        <source>it holds binary data (byte %1 at offset %2)</source>
        <translation>sie enthält Binärdaten (Byte %1 an Position %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>line %1 is longer than %2 characters</source>
        <translation>Zeile %1 ist länger als %2 Zeichen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it has more than %1 lines</source>
        <translation>sie hat mehr als %1 Zeilen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Bytes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>reading stopped: %1</source>
        <translation>Lesen abgebrochen: %1</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>The configuration file %1 could not be read whole: %2. The settings read from it apply; the next save keeps the file as %3 before it writes a new one.</source>
        <translation>Die Konfigurationsdatei %1 konnte nicht vollständig gelesen werden: %2. Die gelesenen Einstellungen gelten; beim nächsten Speichern wird die Datei als %3 aufbewahrt, bevor eine neue geschrieben wird.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Cannot save %1: %2 is %3, not a regular file; it is left as it is</source>
        <translation>%1 kann nicht gespeichert werden: %2 ist %3, keine normale Datei; sie bleibt unverändert</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot save %1: too many symbolic links</source>
        <translation>%1 kann nicht gespeichert werden: zu viele symbolische Links</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Cannot make the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot keep the old configuration as %1: %2; %3 is left as it is</source>
        <translation>Die alte Konfiguration kann nicht als %1 aufbewahrt werden: %2; %3 bleibt unverändert</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+5"/>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <location filename="../shell/entry.cpp" line="+302"/>
        <source>Sonvane is already loaded...</source>
        <translation>Sonvane läuft bereits...</translation>
    </message>
    <message>
        <location filename="../shell/setup.cpp" line="+231"/>
        <source>Your System Sound-Cards has changed outside Sonvane. You have to terminate Sonvane and reload it again...</source>
        <translation>Die Soundkarten des Systems wurden außerhalb von Sonvane geändert. Sie müssen Sonvane beenden und neu starten...</translation>
    </message>
</context>
<context>
    <name>Mixer</name>
    <message>
        <location filename="../ui/mixerwindow.cpp" line="+68"/>
        <source>Click to see the channels on the left...</source>
        <translation>Klicken, um die Kanäle links anzuzeigen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to see the channels on the right...</source>
        <translation>Klicken, um die Kanäle rechts anzuzeigen...</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Scroll left</source>
        <translation>Nach links blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll right</source>
        <translation>Nach rechts blättern</translation>
    </message>
    <message>
        <location line="+144"/>
        <location filename="../ui/striprow.cpp" line="+125"/>
        <source>&lt;-- click here to move mixer --&gt;</source>
        <translation>&lt;-- hier klicken, um den Mixer zu verschieben --&gt;</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Not connected: the sound device is gone. Nothing is changed until it comes back...</source>
        <translation>Nicht verbunden: Das Audiogerät ist nicht mehr da. Bis zu seiner Rückkehr wird nichts geändert...</translation>
    </message>
    <message>
        <location line="+19"/>
        <source> (not connected)</source>
        <translation> (nicht verbunden)</translation>
    </message>
    <message>
        <location filename="../ui/striprow.cpp" line="+7"/>
        <source>No sound device</source>
        <translation>Kein Audiogerät</translation>
    </message>
</context>
<context>
    <name>OSD</name>
    <message>
        <location filename="../ui/osd.cpp" line="+34"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <location filename="../ui/volumekeys.cpp" line="+435"/>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
</context>
<context>
    <name>PlayMixer</name>
    <message>
        <location filename="../ui/form1.cpp" line="+22"/>
        <source>Sonvane by Tarkel</source>
        <translation>Sonvane von Tarkel</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>All tune</source>
        <translation>Klang</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+8"/>
        <source>Treble</source>
        <translation>Höhen</translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+7"/>
        <source>Bass</source>
        <translation>Bässe</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Turn the knob to ajust the treble...</source>
        <translation>Drehen Sie den Regler, um die Höhen einzustellen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Turn the knob to ajust the bass...</source>
        <translation>Drehen Sie den Regler, um die Bässe einzustellen...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to set the treble + 1...</source>
        <translation>Klicken, um die Höhen um 1 anzuheben...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to set the treble - 1...</source>
        <translation>Klicken, um die Höhen um 1 zu senken...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to set the bass + 1...</source>
        <translation>Klicken, um die Bässe um 1 anzuheben...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to set the bass - 1...</source>
        <translation>Klicken, um die Bässe um 1 zu senken...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Treble value</source>
        <translation>Höhenwert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bass value</source>
        <translation>Basswert</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+100"/>
        <source>Swap left and right</source>
        <translation>Links und rechts vertauschen</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>Click here and drag to move the mixer...</source>
        <translation>Hier klicken und ziehen, um den Mixer zu verschieben...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the play mixer.</source>
        <translation>Klicken, um den Wiedergabemixer auszublenden.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Click to show/hide the play and rec mixer...</source>
        <translation>Klicken, um Wiedergabe- und Aufnahmemixer ein-/auszublenden...</translation>
    </message>
</context>
<context>
    <name>RecMixer</name>
    <message>
        <location filename="../ui/rec.cpp" line="+33"/>
        <source>Capvane by Tarkel</source>
        <translation>Capvane von Tarkel</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Drag the mixer with the borders...</source>
        <translation>Verschieben Sie den Mixer an seinen Rändern...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the record mixer.</source>
        <translation>Klicken, um den Aufnahmemixer auszublenden.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click to show/hide the rec mixer...</source>
        <translation>Klicken, um den Aufnahmemixer ein-/auszublenden...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Audio card %1</source>
        <translation>Soundkarte %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Looks</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Colored borders</source>
        <translation>Farbige Ränder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Silver borders</source>
        <translation>Silberne Ränder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black Play</source>
        <translation>Wiedergabe schwarz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black Rec</source>
        <translation>Aufnahme schwarz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Play</source>
        <translation>Wiedergabe weiß</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Rec</source>
        <translation>Aufnahme weiß</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Magnet between the mixers</source>
        <translation>Magnet zwischen den Mixern</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Volume keys</source>
        <translation>Lautstärketasten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Volume keys step</source>
        <translation>Schrittweite der Lautstärketasten</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Next output key (with Shift: input)</source>
        <translation>Taste für den nächsten Ausgang (mit Umschalt: Eingang)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Volume as a desktop notification</source>
        <translation>Lautstärke als Desktop-Benachrichtigung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Allow volume above 100 %</source>
        <translation>Lautstärke über 100 % erlauben</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Visible channels</source>
        <translation>Sichtbare Kanäle</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Play mixer</source>
        <translation>Wiedergabemixer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rec mixer</source>
        <translation>Aufnahmemixer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VU</source>
        <translation>Aussteuerungsanzeige</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Terminate Sonvane and Quit</source>
        <translation>Sonvane beenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save your configuration</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK, close the menu...</source>
        <translation>OK, Menü schließen...</translation>
    </message>
</context>
<context>
    <name>SoundServer</name>
    <message>
        <location filename="../mixer/drivers/pulsedriver.cpp" line="+423"/>
        <source>Unknown application</source>
        <translation>Unbekannte Anwendung</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <location filename="../ui/form3.cpp" line="+62"/>
        <source>by Tarkel Brindlework</source>
        <translation>von Tarkel Brindlework</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>loading the mixer...</source>
        <translation>Mixer wird geladen...</translation>
    </message>
</context>
<context>
    <name>Strip</name>
    <message>
        <location filename="../binding/discovery.cpp" line="+279"/>
        <location filename="../binding/strip.cpp" line="+91"/>
        <location line="+6"/>
        <location line="+4"/>
        <location filename="../strips/toggles.cpp" line="+96"/>
        <location filename="../ui/outputs.cpp" line="+161"/>
        <source>L+R</source>
        <translation>L+R</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../binding/init.cpp" line="+55"/>
        <location filename="../binding/strip.cpp" line="+17"/>
        <location filename="../strips/toggles.cpp" line="+3"/>
        <source>You can edit the left and right volume here... </source>
        <translation>Hier können Sie die Lautstärke links und rechts eingeben... </translation>
    </message>
    <message>
        <location filename="../binding/init.cpp" line="-12"/>
        <location filename="../strips/toggles.cpp" line="+24"/>
        <source>You can edit the left volume here... </source>
        <translation>Hier können Sie die linke Lautstärke eingeben... </translation>
    </message>
    <message>
        <location filename="../binding/discovery.cpp" line="-172"/>
        <source>Turn the knob to ajust the bass volume...</source>
        <translation>Drehen Sie den Regler, um die Bässe einzustellen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No bass edition with that soundcard...</source>
        <translation>Diese Soundkarte hat keine Bassregelung...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Turn the knob to ajust the treble volume...</source>
        <translation>Drehen Sie den Regler, um die Höhen einzustellen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No treble edition with that soundcard...</source>
        <translation>Diese Soundkarte hat keine Höhenregelung...</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+21"/>
        <location filename="../binding/strip.cpp" line="-25"/>
        <source>mute</source>
        <translation>aus</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>select</source>
        <translation>wahl</translation>
    </message>
    <message>
        <location filename="../binding/init.cpp" line="+26"/>
        <source>No mixer present in the system !</source>
        <translation>Kein Mixer im System vorhanden!</translation>
    </message>
    <message>
        <location filename="../binding/strip.cpp" line="-49"/>
        <source>Drag the cursor to change the volume...</source>
        <translation>Ziehen Sie den Regler, um die Lautstärke zu ändern...</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>No Peak</source>
        <translation>Kein Peak</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click on the VU to zoom it...</source>
        <translation>Klicken Sie auf die Aussteuerungsanzeige, um sie zu vergrößern...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>solo</source>
        <translation>solo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to listen to the channel in solo...</source>
        <translation>Klicken, um diesen Kanal solo zu hören...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to enable/disable the separate channel edition...</source>
        <translation>Klicken, um die getrennte Kanalregelung ein-/auszuschalten...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to mute that channel...</source>
        <translation>Klicken, um diesen Kanal stummzuschalten...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to select that channel...</source>
        <translation>Klicken, um diesen Kanal auszuwählen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to enable this extra control...</source>
        <translation>Klicken, um diese zusätzliche Regelung einzuschalten...</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>You can edit the right volume here... </source>
        <translation>Hier können Sie die rechte Lautstärke eingeben... </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to set the volume + 1...</source>
        <translation>Klicken, um die Lautstärke um 1 anzuheben...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to set the volume - 1...</source>
        <translation>Klicken, um die Lautstärke um 1 zu senken...</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>All Play</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <location filename="../ui/outputs.cpp" line="-6"/>
        <source>left volume</source>
        <translation>Lautstärke links</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>right volume</source>
        <translation>Lautstärke rechts</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>select</source>
        <comment>spoken</comment>
        <translation>Aufnahmewahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>mute</source>
        <comment>spoken</comment>
        <translation>stummschalten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>meter</source>
        <translation>Pegelanzeige</translation>
    </message>
    <message>
        <location line="+7"/>
        <source> solo</source>
        <translation> solo</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>
Plays on %1; a right click chooses another output.</source>
        <translation>
Spielt auf %1 ab; ein Rechtsklick wählt einen anderen Ausgang.</translation>
    </message>
    <message>
        <location filename="../ui/accessible.cpp" line="+307"/>
        <location filename="../ui/widgets.cpp" line="+159"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <location filename="../shell/menu.cpp" line="+38"/>
        <source>Your new configuration is saved...</source>
        <translation>Ihre neuen Einstellungen sind gespeichert...</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Do you want to save your configuration before exit?</source>
        <translation>Möchten Sie Ihre Einstellungen vor dem Beenden speichern?</translation>
    </message>
    <message>
        <location filename="../ui/volumekeys.cpp" line="+34"/>
        <source>%1, muted</source>
        <translation>%1, stumm</translation>
    </message>
    <message>
        <location filename="../shell/tray.cpp" line="+215"/>
        <source>Click to show/hide the play mixer, 2x click mute/nomute all.</source>
        <translation>Klicken, um den Wiedergabemixer ein-/auszublenden; Doppelklick schaltet alles stumm bzw. wieder laut.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>
Master: </source>
        <translation>
Gesamt: </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>, muted</source>
        <translation>, stumm</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, not connected</source>
        <translation>, nicht verbunden</translation>
    </message>
    <message>
        <location filename="../ui/outputs.cpp" line="-135"/>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
</context>
<context>
    <name>VU</name>
    <message>
        <location filename="../ui/form2.cpp" line="+41"/>
        <source>VU by Tarkel</source>
        <translation>VU von Tarkel</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>LEFT</source>
        <translation>Links</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RIGHT</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No peak detected...</source>
        <translation>Keine Spitze...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Use the SOLO mode for that chanel</source>
        <translation>SOLO-Modus für diesen Kanal</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Over-Peak</source>
        <translation>Spitzen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to reset the number of over-peak to 0...</source>
        <translation>Klicken, um die Zahl der Übersteuerungen auf 0 zurückzusetzen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+13"/>
        <location line="+194"/>
        <location line="+1"/>
        <source> No Over-Peak detected...</source>
        <translation> Keine Übersteuerung...</translation>
    </message>
    <message>
        <location line="-204"/>
        <source>Click to view list of peak...</source>
        <translation>Klicken, um die Liste der Spitzen anzuzeigen...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>2xClick to hide the list , click to see the peaks...</source>
        <translation>Doppelklick blendet die Liste aus, Klick zeigt die Spitzen...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Click to hide the VU...</source>
        <translation>Klicken, um die Aussteuerungsanzeige auszublenden...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to show/hide the VU...</source>
        <translation>Klicken, um die Aussteuerungsanzeige ein-/auszublenden...</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1%2 at %3 %4</source>
        <extracomment>An over-peak in the list: side (&quot;L &quot; or &quot;R &quot;), level, date, time.</extracomment>
        <translation>%1%2 am %3 um %4</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>L </source>
        <translation>L </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>R </source>
        <translation>R </translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Over-peaks of each channel, counted apart: left %1, right %2</source>
        <extracomment>The hint of the over-peak count: the over-peaks of each channel.</extracomment>
        <translation>Übersteuerungen jedes Kanals, getrennt gezählt: links %1, rechts %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The count stops at %1; the list keeps the latest %1 over-peaks</source>
        <extracomment>Added to the hint once more over-peaks came than the count holds.</extracomment>
        <translation>Die Zählung endet bei %1; die Liste behält die letzten %1 Übersteuerungen</translation>
    </message>
</context>
</TS>
