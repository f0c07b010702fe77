# Two more songs won in an older version of the game: this run's win is the fifth.
file(READ ${WORK}/data/prefs/GameData record)
string(JSON record SET "${record}" PlayCount 4)
file(WRITE ${WORK}/data/prefs/GameData "${record}")
