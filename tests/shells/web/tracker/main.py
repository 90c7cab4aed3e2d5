# A game that plays a tracker module from its start.

component Player:
    pass


def start():
    e = world.spawn(x=0, y=0, Player={})
    e.music = Music('song')


def update():
    draw.rect(0, 0, 320, 180, fill=(0, 0, 0))
