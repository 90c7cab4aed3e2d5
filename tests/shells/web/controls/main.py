# A game whose picture follows the person: the box moves right while the
# Right arrow is held, a dot marks where the left button went down, and the
# first Right press starts a looping beep.

component Box:
    beeping: bool


component Dot:
    pass


def start():
    world.spawn(x=20, y=120, Box={'beeping': False})


def update():
    draw.rect(0, 0, 320, 180, fill=(0, 0, 0))
    for e in world.all('Box'):
        if input.keyboard.right.down:
            e.x = e.x + 1
        if input.keyboard.right.pressed and not e.Box.beeping:
            e.Box.beeping = True
            e.sound = Sound('beep', loop=True)
        draw.rect(e.x, e.y, 10, 10, fill=(1, 1, 1))
    if input.mouse.left.pressed:
        p = input.mouse.pos
        world.spawn(x=p.x, y=p.y, Dot={})
        print('dot at ' + str(p.x) + ' ' + str(p.y))
    for e in world.all('Dot'):
        draw.rect(e.x, e.y, 3, 3, fill=(1, 0, 0))
