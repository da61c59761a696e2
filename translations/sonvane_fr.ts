<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Channels</name>
    <message>
        <location filename="../ui/form4.cpp" line="+78"/>
        <source>       Select the channels that you want to see in Sonvane.</source>
        <translation>       Choisissez les canaux à afficher dans Sonvane.</translation>
    </message>
</context>
<context>
    <name>ChannelsDialog</name>
    <message>
        <location line="+17"/>
        <source>Play Channel</source>
        <translation>Canaux de lecture</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rec Channel</source>
        <translation>Canaux d&apos;enregistrement</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>All Tune</source>
        <translation>Tonalité générale</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Click here to see your configuration.</source>
        <translation>Cliquez ici pour voir votre configuration.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to hide, use the siler bordes to move..</source>
        <translation>Cliquez pour masquer ; déplacez avec les bords argentés.</translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <location filename="../mixer/drivers/alsamapping.cpp" line="+16"/>
        <location filename="../mixer/drivers/pulsemapping.cpp" line="+262"/>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <location filename="../mixer/drivers/regularfile.cpp" line="+18"/>
        <source>a named pipe</source>
        <translation>un tube nommé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a device</source>
        <translation>un périphérique</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a special file</source>
        <translation>un fichier spécial</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it is %1, not a regular file</source>
        <translation>c’est %1, pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <location filename="../shell/config.cpp" line="+124"/>
        <source>it holds binary data (byte %1 at offset %2)</source>
        <translation>il contient des données binaires (octet %1 à la position %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>line %1 is longer than %2 characters</source>
        <translation>la ligne %1 dépasse %2 caractères</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it has more than %1 lines</source>
        <translation>il a plus de %1 lignes</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it is larger than %1 bytes</source>
        <translation>il dépasse %1 octets</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>reading stopped: %1</source>
        <translation>lecture interrompue : %1</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>The configuration file %1 could not be read whole: %2. The settings read from it apply; the next save keeps the file as %3 before it writes a new one.</source>
        <translation>Le fichier de configuration %1 n&apos;a pas pu être lu en entier : %2. Les réglages lus s&apos;appliquent ; le prochain enregistrement conservera le fichier sous %3 avant d&apos;en écrire un nouveau.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Cannot save %1: %2 is %3, not a regular file; it is left as it is</source>
        <translation>Impossible d’enregistrer %1 : %2 est %3, pas un fichier ordinaire ; il est laissé tel quel</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot save %1: too many symbolic links</source>
        <translation>Impossible d’enregistrer %1 : trop de liens symboliques</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Cannot make the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot keep the old configuration as %1: %2; %3 is left as it is</source>
        <translation>Impossible de garder l’ancienne configuration sous %1 : %2 ; %3 est laissé tel quel</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+5"/>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d’enregistrer %1 : %2</translation>
    </message>
    <message>
        <location filename="../shell/entry.cpp" line="+302"/>
        <source>Sonvane is already loaded...</source>
        <translation>Sonvane est déjà lancé...</translation>
    </message>
    <message>
        <location filename="../shell/setup.cpp" line="+231"/>
        <source>Your System Sound-Cards has changed outside Sonvane. You have to terminate Sonvane and reload it again...</source>
        <translation>Les cartes son du système ont changé en dehors de Sonvane. Vous devez quitter Sonvane et le relancer...</translation>
    </message>
</context>
<context>
    <name>Mixer</name>
    <message>
        <location filename="../ui/mixerwindow.cpp" line="+68"/>
        <source>Click to see the channels on the left...</source>
        <translation>Cliquez pour voir les canaux de gauche...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to see the channels on the right...</source>
        <translation>Cliquez pour voir les canaux de droite...</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Scroll left</source>
        <translation>Défiler vers la gauche</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll right</source>
        <translation>Défiler vers la droite</translation>
    </message>
    <message>
        <location line="+144"/>
        <location filename="../ui/striprow.cpp" line="+125"/>
        <source>&lt;-- click here to move mixer --&gt;</source>
        <translation>&lt;-- cliquez ici pour déplacer la table --&gt;</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Not connected: the sound device is gone. Nothing is changed until it comes back...</source>
        <translation>Non connecté : le périphérique audio a disparu. Rien n&apos;est modifié jusqu&apos;à son retour...</translation>
    </message>
    <message>
        <location line="+19"/>
        <source> (not connected)</source>
        <translation> (non connecté)</translation>
    </message>
    <message>
        <location filename="../ui/striprow.cpp" line="+7"/>
        <source>No sound device</source>
        <translation>Aucun périphérique audio</translation>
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
        <translation>Sourdine</translation>
    </message>
    <message>
        <location filename="../ui/volumekeys.cpp" line="+435"/>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
</context>
<context>
    <name>PlayMixer</name>
    <message>
        <location filename="../ui/form1.cpp" line="+22"/>
        <source>Sonvane by Tarkel</source>
        <translation>Sonvane par Tarkel</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>All tune</source>
        <translation>Tonalité</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+8"/>
        <source>Treble</source>
        <translation>Aigus</translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+7"/>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Turn the knob to ajust the treble...</source>
        <translation>Tournez le bouton pour régler les aigus...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Turn the knob to ajust the bass...</source>
        <translation>Tournez le bouton pour régler les graves...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to set the treble + 1...</source>
        <translation>Cliquez pour monter les aigus de 1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to set the treble - 1...</source>
        <translation>Cliquez pour baisser les aigus de 1...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to set the bass + 1...</source>
        <translation>Cliquez pour monter les graves de 1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to set the bass - 1...</source>
        <translation>Cliquez pour baisser les graves de 1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Treble value</source>
        <translation>Valeur des aigus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bass value</source>
        <translation>Valeur des graves</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+100"/>
        <source>Swap left and right</source>
        <translation>Inverser gauche et droite</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>Click here and drag to move the mixer...</source>
        <translation>Cliquez ici et faites glisser pour déplacer la table de mixage...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the play mixer.</source>
        <translation>Cliquez pour masquer la table de lecture.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Click to show/hide the play and rec mixer...</source>
        <translation>Cliquez pour afficher/masquer les tables de lecture et d&apos;enregistrement...</translation>
    </message>
</context>
<context>
    <name>RecMixer</name>
    <message>
        <location filename="../ui/rec.cpp" line="+33"/>
        <source>Capvane by Tarkel</source>
        <translation>Capvane par Tarkel</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Drag the mixer with the borders...</source>
        <translation>Déplacez la table de mixage par ses bords...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to hide the record mixer.</source>
        <translation>Cliquez pour masquer la table d&apos;enregistrement.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click to show/hide the rec mixer...</source>
        <translation>Cliquez pour afficher/masquer la table d&apos;enregistrement...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Audio card %1</source>
        <translation>Carte son %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Looks</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Colored borders</source>
        <translation>Bords colorés</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Silver borders</source>
        <translation>Bords argentés</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black Play</source>
        <translation>Lecture en noir</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black Rec</source>
        <translation>Enregistrement en noir</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Play</source>
        <translation>Lecture en blanc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White Rec</source>
        <translation>Enregistrement en blanc</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Magnet between the mixers</source>
        <translation>Aimant entre les tables de mixage</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Volume keys</source>
        <translation>Touches de volume</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Volume keys step</source>
        <translation>Pas des touches de volume</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Next output key (with Shift: input)</source>
        <translation>Touche de la sortie suivante (avec Maj : entrée)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Volume as a desktop notification</source>
        <translation>Volume en notification du bureau</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Allow volume above 100 %</source>
        <translation>Autoriser le volume au-delà de 100 %</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Visible channels</source>
        <translation>Canaux visibles</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Play mixer</source>
        <translation>Table de lecture</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rec mixer</source>
        <translation>Table d&apos;enregistrement</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VU</source>
        <translation>VU-mètre</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Terminate Sonvane and Quit</source>
        <translation>Arrêter Sonvane et quitter</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save your configuration</source>
        <translation>Enregistrer votre configuration</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK, close the menu...</source>
        <translation>OK, fermer le menu...</translation>
    </message>
</context>
<context>
    <name>SoundServer</name>
    <message>
        <location filename="../mixer/drivers/pulsedriver.cpp" line="+423"/>
        <source>Unknown application</source>
        <translation>Application inconnue</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <location filename="../ui/form3.cpp" line="+62"/>
        <source>by Tarkel Brindlework</source>
        <translation>par Tarkel Brindlework</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>loading the mixer...</source>
        <translation>chargement de la table de mixage...</translation>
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
        <translation>Vous pouvez saisir ici le volume gauche et droit... </translation>
    </message>
    <message>
        <location filename="../binding/init.cpp" line="-12"/>
        <location filename="../strips/toggles.cpp" line="+24"/>
        <source>You can edit the left volume here... </source>
        <translation>Vous pouvez saisir ici le volume gauche... </translation>
    </message>
    <message>
        <location filename="../binding/discovery.cpp" line="-172"/>
        <source>Turn the knob to ajust the bass volume...</source>
        <translation>Tournez le bouton pour régler le niveau des graves...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No bass edition with that soundcard...</source>
        <translation>Pas de réglage des graves avec cette carte son...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Turn the knob to ajust the treble volume...</source>
        <translation>Tournez le bouton pour régler le niveau des aigus...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No treble edition with that soundcard...</source>
        <translation>Pas de réglage des aigus avec cette carte son...</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+21"/>
        <location filename="../binding/strip.cpp" line="-25"/>
        <source>mute</source>
        <translation>muet</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>select</source>
        <translation>choix</translation>
    </message>
    <message>
        <location filename="../binding/init.cpp" line="+26"/>
        <source>No mixer present in the system !</source>
        <translation>Aucune table de mixage dans le système !</translation>
    </message>
    <message>
        <location filename="../binding/strip.cpp" line="-49"/>
        <source>Drag the cursor to change the volume...</source>
        <translation>Faites glisser le curseur pour changer le volume...</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>No Peak</source>
        <translation>Aucun pic</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Click on the VU to zoom it...</source>
        <translation>Cliquez sur le VU-mètre pour l&apos;agrandir...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>solo</source>
        <translation>solo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to listen to the channel in solo...</source>
        <translation>Cliquez pour écouter ce canal en solo...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click to enable/disable the separate channel edition...</source>
        <translation>Cliquez pour activer/désactiver le réglage séparé des canaux...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click to mute that channel...</source>
        <translation>Cliquez pour couper le son de ce canal...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to select that channel...</source>
        <translation>Cliquez pour sélectionner ce canal...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to enable this extra control...</source>
        <translation>Cliquez pour activer ce réglage supplémentaire...</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>You can edit the right volume here... </source>
        <translation>Vous pouvez saisir ici le volume droit... </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to set the volume + 1...</source>
        <translation>Cliquez pour monter le volume de 1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to set the volume - 1...</source>
        <translation>Cliquez pour baisser le volume de 1...</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>All Play</source>
        <translation>Général</translation>
    </message>
    <message>
        <location filename="../ui/outputs.cpp" line="-6"/>
        <source>left volume</source>
        <translation>volume gauche</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>volume</source>
        <translation>volume</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>right volume</source>
        <translation>volume droit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>select</source>
        <comment>spoken</comment>
        <translation>choix d&apos;enregistrement</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>mute</source>
        <comment>spoken</comment>
        <translation>muet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>meter</source>
        <translation>VU-mètre</translation>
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
Joue sur %1 ; un clic droit choisit une autre sortie.</translation>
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
        <translation>Votre nouvelle configuration est enregistrée...</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Do you want to save your configuration before exit?</source>
        <translation>Voulez-vous enregistrer votre configuration avant de quitter ?</translation>
    </message>
    <message>
        <location filename="../ui/volumekeys.cpp" line="+34"/>
        <source>%1, muted</source>
        <translation>%1, en sourdine</translation>
    </message>
    <message>
        <location filename="../shell/tray.cpp" line="+215"/>
        <source>Click to show/hide the play mixer, 2x click mute/nomute all.</source>
        <translation>Cliquez pour afficher/masquer la table de lecture, double-clic pour couper/rétablir tout le son.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>
Master: </source>
        <translation>
Principal : </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>, muted</source>
        <translation>, muet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, not connected</source>
        <translation>, non connecté</translation>
    </message>
    <message>
        <location filename="../ui/outputs.cpp" line="-135"/>
        <source>Outputs</source>
        <translation>Sorties</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inputs</source>
        <translation>Entrées</translation>
    </message>
</context>
<context>
    <name>VU</name>
    <message>
        <location filename="../ui/form2.cpp" line="+41"/>
        <source>VU by Tarkel</source>
        <translation>VU par Tarkel</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>LEFT</source>
        <translation>G.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RIGHT</source>
        <translation>D.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No peak detected...</source>
        <translation>Aucune crête...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Use the SOLO mode for that chanel</source>
        <translation>Mode SOLO pour ce canal</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Over-Peak</source>
        <translation>Crêtes</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>RESET</source>
        <translation>RAZ</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to reset the number of over-peak to 0...</source>
        <translation>Cliquez pour remettre à 0 le nombre de saturations...</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+13"/>
        <location line="+194"/>
        <location line="+1"/>
        <source> No Over-Peak detected...</source>
        <translation> Aucune saturation...</translation>
    </message>
    <message>
        <location line="-204"/>
        <source>Click to view list of peak...</source>
        <translation>Cliquez pour voir la liste des crêtes...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>2xClick to hide the list , click to see the peaks...</source>
        <translation>Double clic pour masquer la liste, clic pour voir les crêtes...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Click to hide the VU...</source>
        <translation>Cliquez pour masquer le VU-mètre...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click to show/hide the VU...</source>
        <translation>Cliquez pour afficher/masquer le VU-mètre...</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>%1%2 at %3 %4</source>
        <extracomment>An over-peak in the list: side (&quot;L &quot; or &quot;R &quot;), level, date, time.</extracomment>
        <translation>%1%2 le %3 à %4</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>L </source>
        <translation>G </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>R </source>
        <translation>D </translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Over-peaks of each channel, counted apart: left %1, right %2</source>
        <extracomment>The hint of the over-peak count: the over-peaks of each channel.</extracomment>
        <translation>Saturations de chaque canal, comptées séparément : gauche %1, droite %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The count stops at %1; the list keeps the latest %1 over-peaks</source>
        <extracomment>Added to the hint once more over-peaks came than the count holds.</extracomment>
        <translation>Le compte s’arrête à %1 ; la liste garde les %1 dernières saturations</translation>
    </message>
</context>
</TS>
