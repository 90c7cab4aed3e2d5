# Catch the Coins begins here, with next to nothing: the Guide beside
# this file builds the game with you, one step at a time.


def start():
    # The night sky is an entity on layer 0, the back, so the text shows over it.
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.2)))
    world.spawn(x=160, y=86, text=Text("Open the Guide to begin", align="center"))
