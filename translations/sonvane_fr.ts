<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ChannelsDialog</name>
    <message>
        <location filename="../ui/form4.cpp" line="+87"/>
        <source>Play Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rec Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>All Tune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>O.K.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Click here to see your configuration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to hide, use the siler bordes to move..</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <location filename="../shell/config.cpp" line="+147"/>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+70"/>
        <source>The configuration file %1 could not be read whole: %2. The settings read from it apply; the next save keeps the file as %3 before it writes a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../shell/entry.cpp" line="+269"/>
        <source>Sonvane is already loaded...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../shell/setup.cpp" line="+141"/>
        <source>Your System Sound-Cards has changed outside Sonvane. You have to terminate Sonvane and reload it again...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Mixer</name>
    <message>
        <location filename="../ui/mixerwindow.cpp" line="+53"/>
        <source>Click to see the channels on the left...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to see the channels on the right...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+132"/>
        <source>&lt;-- click here to move mixer --&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Not connected: the sound device is gone. Nothing is changed until it comes back...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OSD</name>
    <message>
        <location filename="../ui/osd.cpp" line="+87"/>
        <source>mute</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayMixer</name>
    <message>
        <location filename="../ui/form1.cpp" line="+22"/>
        <source>Sonvane by Tarkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>All tune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+8"/>
        <source>Treble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+7"/>
        <source>Bass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Turn the knob to ajust the treble...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Turn the knob to ajust the bass...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to set the treble + 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+6"/>
        <source>Click to set the volume - 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Click to set the volume + 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Treble value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bass value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+98"/>
        <source>Swap left and right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-72"/>
        <source>Click here and drag to move the mixer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the play mixer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Click to show/hide the play and rec mixer...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecMixer</name>
    <message>
        <location filename="../ui/rec.cpp" line="+31"/>
        <source>Capvane by Tarkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Drag the mixer with the borders...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the record mixer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click to show/hide the rec mixer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Audio card %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Looks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Colored borders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Silver borders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black Rec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Rec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Magnet between the mixers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Volume keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Volume as a desktop notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Visible channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Terminate Sonvane and Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save your configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK, close the menu...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <location filename="../ui/form3.cpp" line="+62"/>
        <source>by Tarkel Brindlework</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>loading the mixer...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Strip</name>
    <message>
        <location filename="../strips/toggles.cpp" line="+95"/>
        <location filename="../binding/discovery.cpp" line="+271"/>
        <location filename="../binding/strip.cpp" line="+89"/>
        <location line="+6"/>
        <location line="+4"/>
        <location filename="../shell/outputs.cpp" line="+157"/>
        <source>L+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../binding/discovery.cpp" line="+4"/>
        <location filename="../binding/init.cpp" line="+55"/>
        <location filename="../binding/strip.cpp" line="+17"/>
        <source>You can edit the left and right volume here... </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <location filename="../binding/init.cpp" line="-12"/>
        <source>You can edit the left volume here... </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../binding/discovery.cpp" line="-165"/>
        <source>Turn the knob to ajust the bass volume...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No bass edition with that soundcard...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Turn the knob to ajust the treble volume...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No treble edition with that soundcard...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+21"/>
        <location filename="../binding/strip.cpp" line="-25"/>
        <location filename="../shell/outputs.cpp" line="-1"/>
        <source>mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <location filename="../shell/outputs.cpp" line="+0"/>
        <source>select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../binding/init.cpp" line="+33"/>
        <source>No mixer present in the system !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../binding/strip.cpp" line="-49"/>
        <source>Drag the cursor to change the volume...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>No Peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click on the VU to zoom it...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>solo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to listen to the channel in solo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to enable/disable the separate channel edition...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to mute that channel...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to select that channel...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to enable this extra control...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>You can edit the right volume here... </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to set the volume + 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to set the volume - 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>All Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../shell/outputs.cpp" line="-4"/>
        <source>left volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>right volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source> solo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>
Plays on %1; a right click chooses another output.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <location filename="../shell/tray.cpp" line="+286"/>
        <source>Your new configuration is saved...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Do you want to save your configuration before exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+87"/>
        <source>%1, muted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Click to show/hide the play mixer, 2x click mute/nomute all.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VU</name>
    <message>
        <location filename="../ui/form2.cpp" line="+41"/>
        <source>VU by Tarkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>LEFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RIGHT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No peak detected...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Use the SOLO mode for that chanel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Over-Peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to reset the number of over-peak to 0...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Click to view list of peak...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Click to hide the VU...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to show/hide the VU...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
