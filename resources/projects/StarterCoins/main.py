# Catch the Coins begins here, with next to nothing: the Guide beside
# this file builds the game with you, one step at a time.
# Its pictures are files of the project (paddle.png, coin.png, star.png):
# draw over them in the Pixel Art workspace and the game shows your art.

STARS = [[24, 20], [70, 54], [120, 14], [196, 40], [250, 18], [292, 62], [40, 118], [276, 122]]
COINS = [[60, 60], [152, 34], [240, 70]]


def start():
    # The night sky is an entity on layer 0, the back, so the text shows over it.
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.2)))
    for place in STARS:
        world.spawn(x=place[0], y=place[1], layer=1, sprite=Sprite("star"))
    # coin.png has four pictures of a turning coin; the paddle is the first 40 by 8 pixels of paddle.png.
    for place in COINS:
        world.spawn(x=place[0], y=place[1], layer=2, sprite=Sprite("coin", tile=(0, 0, 16, 16)), Spin=True)
    world.spawn(x=140, y=160, layer=2, sprite=Sprite("paddle", tile=(0, 0, 40, 8)))
    world.spawn(x=160, y=104, layer=3, text=Text("Open the Guide to begin", align="center"))


def update():
    for coin in world.all('Spin'):
        coin.sprite = Sprite("coin", tile=(0, (int(time.t * 6) % 4) * 16, 16, 16))
