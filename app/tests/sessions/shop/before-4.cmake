# The player has saved up 2600 gold: enough for the 2500 gold skin, not for the next one.
file(READ ${WORK}/data/prefs/GameData record)
string(JSON record SET "${record}" Gold 2600)
file(WRITE ${WORK}/data/prefs/GameData "${record}")
