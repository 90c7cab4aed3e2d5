# Beetle Storm: move with Left and Right, fire with Space. The swarm marches
# from side to side and steps down at each edge; its beetles spit back.
# Clear a wave for a faster one. A spit or a beetle at the ground costs a
# life. Three lives. The waves' shapes and speeds come from waves.py.

SHIP_SPEED: tune(40, 300) = 140
SHOT_SPEED: tune(100, 500) = 280
SPIT_SPEED: tune(20, 200) = 70
SPIT_EVERY: tune(10, 200) = 50

GROUND = 164
NIGHT = (0.04, 0.05, 0.14)
LOST = (0.3, 0.06, 0.1)

ship = None
sky = None
label = None
lives = 3
score = 0
wave = 0
march = 1
reload = 0
spit_timer = 0
flash = 0


def start():
    global ship, sky, label
    # The sky is on layer 0, behind the text of the wave and the score.
    sky = world.spawn(x=0, y=0, shape=Rect(320, 180, fill=NIGHT), layer=0)
    world.spawn(x=0, y=GROUND, shape=Rect(320, 16, fill=(0.2, 0.3, 0.2)), layer=1)
    label = world.spawn(x=6, y=4, layer=200, text=Text(''))
    ship = world.spawn(x=152, y=GROUND - 12,
                       shape=Triangle(0, 12, 8, 0, 16, 12, fill=(0.4, 0.7, 1)), Ship=True)
    # One small ship at the top right for each life left.
    for i in range(lives):
        world.spawn(x=300 - i * 12, y=4, layer=200,
                    shape=Triangle(0, 8, 4, 0, 8, 8, fill=(0.4, 0.7, 1)), Life=True)
    start_wave(1)


def start_wave(number):
    global wave, march
    wave = number
    march = 1
    for place in waves.formation(wave):
        beetle = world.spawn(x=place[0], y=place[1], shape=Circle(7, fill=(0.3, 0.75, 0.35)),
                             Beetle=True)
        # The dark stripe down its back is a child, so it marches with it.
        world.spawn(parent=beetle, x=-1, y=-7, layer=129,
                    shape=Rect(2, 14, fill=(0.15, 0.4, 0.2)))


def clear_all():
    for thing in world.all('Beetle') + world.all('Shot') + world.all('Spit'):
        world.destroy(thing)


def lose_life():
    # A second of blinking in which nothing hurts the ship.
    global lives, flash
    lives -= 1
    flash = time.fps
    show_lives()


def show_lives():
    for i, life in enumerate(world.all('Life')):
        life.visible = i < lives


def fly_and_fire():
    global reload
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        ship.x -= SHIP_SPEED * time.dt
    if input.keyboard.right.down:
        ship.x += SHIP_SPEED * time.dt
    ship.x = max(0, min(304, ship.x))
    reload = max(0, reload - 1)
    if input.keyboard.space.down and reload == 0:
        world.spawn(x=ship.x + 7, y=ship.y - 6, shape=Rect(2, 6, fill=(1, 1, 0.6)), Shot=True)
        reload = 14


def move_swarm():
    global march, spit_timer
    beetles = world.all('Beetle')
    speed = waves.march_speed(wave, len(beetles))
    at_edge = False
    for b in beetles:
        b.x += march * speed * time.dt
        at_edge = at_edge or b.x < 8 or b.x > 304
    if at_edge:
        march = -march
        for b in beetles:
            b.x += march * speed * time.dt
            b.y += 8
    spit_timer += 1
    if spit_timer >= SPIT_EVERY and len(beetles) > 0:
        spit_timer = 0
        shooter = random.choice(beetles)
        world.spawn(x=shooter.x, y=shooter.y + 8, shape=Circle(2, fill=(0.9, 0.5, 0.9)),
                    Spit=True)
    for b in beetles:
        if b.y > GROUND - 16:
            # Landed: the same wave again, one life fewer.
            clear_all()
            lose_life()
            start_wave(wave)
            return


def move_shots():
    global score
    for shot in world.all('Shot'):
        shot.y -= SHOT_SPEED * time.dt
        hit = None
        for b in world.all('Beetle'):
            if abs(b.x - shot.x) < 9 and abs(b.y - shot.y) < 8:
                hit = b
        if hit is not None:
            world.destroy(hit)
            score += 10 * wave
        if hit is not None or shot.y < -8:
            world.destroy(shot)
    for spit in world.all('Spit'):
        spit.y += SPIT_SPEED * time.dt
        if spit.y > GROUND:
            world.destroy(spit)
        elif flash == 0 and abs(spit.x - (ship.x + 8)) < 8 and spit.y > ship.y:
            world.destroy(spit)
            lose_life()


def update():
    global lives, score, flash
    if lives <= 0:
        label.text = Text('Game over at wave ' + str(wave) + ', score ' + str(score) + '. Space plays again')
        sky.shape = Rect(320, 180, fill=LOST)
        if input.keyboard.space.pressed:
            sky.shape = Rect(320, 180, fill=NIGHT)
            clear_all()
            lives = 3
            score = 0
            show_lives()
            start_wave(1)
        return
    flash = max(0, flash - 1)
    fly_and_fire()
    move_swarm()
    move_shots()
    if len(world.all('Beetle')) == 0:
        start_wave(wave + 1)
    label.text = Text('Wave ' + str(wave) + '   Score ' + str(score))
    # The ship blinks while it cannot be hurt.
    ship.visible = flash % 6 < 3
