# Catch the Coins begins here, with next to nothing: the Guide beside
# this file builds the game with you, one step at a time.


def start():
    world.spawn(x=160, y=86, text=Text("Open the Guide to begin", align="center"))


def update():
    draw.rect(0, 0, 320, 180, fill=(0.08, 0.1, 0.2))
