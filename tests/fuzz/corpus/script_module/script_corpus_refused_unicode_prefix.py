# expect: 17
x = u"text"
