#!/usr/bin/env python3
"""Writes the main window's icons: one coloured tile per function with a white line glyph.

Run it in this folder after changing a glyph; the .svg files are what the program loads.
"""

PALETTE = {
    "repair": ("#0E8C7F", "#20C2AE"),
    "sell": ("#D2581F", "#F6A623"),
    "buy": ("#1D5FA8", "#3FA2E6"),
    "stock": ("#2A7F3A", "#5CC46B"),
    "finance": ("#5E3896", "#9B6BD6"),
    "remind": ("#B8322A", "#EF6B5B"),
    "system": ("#3D4B5F", "#7A8CA5"),
    "report": ("#273F86", "#5277C7"),
    "base": ("#0A6E92", "#29AEDB"),
    "exit": ("#8E1B1B", "#D9463B"),
}

DOC = '<path d="M14 9h14l8 8v22H14z"/><path d="M28 9v8h8"/>'
SMALLDOC = '<path d="M12 8h12l6 6v14H12z"/><path d="M24 8v6h6"/>'
DB = ('<ellipse cx="24" cy="13" rx="12" ry="4"/><path d="M12 13v22c0 2.2 5.4 4 12 4s12-1.8 12-4V13"/>'
      '<path d="M12 24c0 2.2 5.4 4 12 4s12-1.8 12-4"/>')
NOTE = '<rect x="8" y="10" width="32" height="17" rx="2"/><circle cx="24" cy="18.5" r="4"/>'
COIN = '<circle cx="19" cy="25" r="10"/><path d="M15 20l4 5 4-5M19 25v7M15.5 27h7"/>'
PERSON = '<circle cx="24" cy="17" r="6"/><path d="M12 38c0-7 5-11 12-11s12 4 12 11"/>'
FILLED = ' fill="#fff" stroke="none"'

GLYPHS = {
    # function pages (left band)
    "page-service": ("repair", '<path d="M31 9a8 8 0 0 0-7.5 10.7L10 33.2l4.8 4.8 13.5-13.5A8 8 0 0 0 39 17l-5 2.5-4.5-4.5z"/>'),
    "page-sell": ("sell", '<path d="M7 11h5l4.5 18h18l3.5-13H14"/><circle cx="19" cy="35" r="2.5"{f}/><circle cx="32" cy="35" r="2.5"{f}/>'),
    "page-buy": ("buy", '<path d="M7 15h21v17H7z"/><path d="M28 20h7l5 6v6H28"/><circle cx="14" cy="34" r="3.5"/><circle cx="34" cy="34" r="3.5"/>'),
    "page-stock": ("stock", '<path d="M8 20l16-10 16 10v18H8z"/><path d="M15 38V26h18v12M15 32h18"/>'),
    "page-finance": ("finance", '<path d="M12 10h20a4 4 0 0 1 4 4v24H16a4 4 0 0 1-4-4z"/><path d="M12 34a4 4 0 0 1 4-4h20M19 16h11M19 21h11"/>'),
    "page-remind": ("remind", '<path d="M15 32V22a9 9 0 0 1 18 0v10l3 3H12z"/><path d="M21 38a3 3 0 0 0 6 0M24 10v3"/>'),
    # quick buttons and functions
    "member": ("base", PERSON),
    "level": ("base", '<path d="M24 8l4.9 10 11 1.6-8 7.8 1.9 11L24 33.2l-9.8 5.2 1.9-11-8-7.8 11-1.6z"/>'),
    "employee": ("base", PERSON + '<path d="M24 27l-2 4 2 6 2-6z"{f}/>'),
    "users": ("system", '<circle cx="18" cy="17" r="5"/><path d="M8 36c0-6 4-10 10-10s10 4 10 10"/>'
              '<circle cx="31" cy="15" r="4.5"/><path d="M30 24c6 0 10 4 10 10"/>'),
    "goods": ("base", '<path d="M10 17l14-7 14 7v15l-14 7-14-7z"/><path d="M10 17l14 7 14-7M24 24v15"/>'),
    "provider": ("buy", '<path d="M7 15h21v17H7z"/><path d="M28 20h7l5 6v6H28"/><circle cx="14" cy="34" r="3.5"/><circle cx="34" cy="34" r="3.5"/>'),
    "warehouse": ("stock", '<path d="M8 20l16-10 16 10v18H8z"/><path d="M15 38V26h18v12M15 32h18"/>'),
    "list": ("base", '<path d="M19 14h19M19 24h19M19 34h19"/><circle cx="12" cy="14" r="2"{f}/><circle cx="12" cy="24" r="2"{f}/><circle cx="12" cy="34" r="2"{f}/>'),
    "shield": ("base", '<path d="M24 8l14 5v10c0 9-6 15-14 18-8-3-14-9-14-18V13z"/><path d="M18 24l4.5 4.5L31 20"/>'),
    "pos": ("sell", '<path d="M9 23h30v15H9z"/><path d="M14 23v-9h16v9M34 23v-5"/><path d="M14 28h3M21 28h3M28 28h3M14 33h3M21 33h3M28 33h3"/>'),
    "stock": ("stock", '<rect x="9" y="25" width="14" height="13"/><rect x="25" y="25" width="14" height="13"/>'
              '<rect x="17" y="10" width="14" height="13"/><path d="M16 25v4M32 25v4M24 10v4"/>'),
    "wallet": ("finance", '<path d="M10 17h26a2 2 0 0 1 2 2v17H10z"/><path d="M10 17l19-7 2 7"/><path d="M29 24h9v7h-9z"/>'),
    "ledger": ("finance", '<path d="M12 10h20a4 4 0 0 1 4 4v24H16a4 4 0 0 1-4-4z"/><path d="M12 34a4 4 0 0 1 4-4h20M19 16h11M19 21h11"/>'),
    "analysis": ("report", '<path d="M22 13a13 13 0 1 0 13 13H22z"/><path d="M27 8a13 13 0 0 1 13 13H27z"{f}/>'),
    "exit": ("exit", '<path d="M16.5 14a12 12 0 1 0 15 0"/><path d="M24 9v14"/>'),
    # bills
    "bill": ("repair", DOC + '<path d="M19 22h12M19 27h12M19 32h8"/>'),
    "bill-in": ("buy", DOC + '<path d="M25 19v14M20 28l5 5 5-5"/>'),
    "bill-out": ("sell", DOC + '<path d="M25 33V19M20 24l5-5 5 5"/>'),
    "bill-return": ("sell", DOC + '<path d="M20 25h7a4 4 0 0 1 0 8h-5"/><path d="M23 21l-4 4 4 4"/>'),
    "settle": ("repair", DOC + '<path d="M20 19l5 6 5-6M25 25v9M20.5 27.5h9M20.5 31h9"/>'),
    "estimate": ("repair", '<rect x="13" y="8" width="22" height="32" rx="2"/><path d="M17 12h14v7H17z"/>'
                 '<circle cx="18.5" cy="25" r="1.6"{f}/><circle cx="24" cy="25" r="1.6"{f}/><circle cx="29.5" cy="25" r="1.6"{f}/>'
                 '<circle cx="18.5" cy="30" r="1.6"{f}/><circle cx="24" cy="30" r="1.6"{f}/><circle cx="29.5" cy="30" r="1.6"{f}/>'
                 '<circle cx="18.5" cy="35" r="1.6"{f}/><circle cx="24" cy="35" r="1.6"{f}/><circle cx="29.5" cy="35" r="1.6"{f}/>'),
    "dispatch": ("repair", '<path d="M14 12h20v28H14z"/><path d="M20 9h8v6h-8z"/><circle cx="24" cy="23" r="3.5"/><path d="M18 34c0-4 2.5-6 6-6s6 2 6 6"/>'),
    "phone": ("repair", '<path d="M13 9l6-1 3 8-4 3a19 19 0 0 0 10 10l3-4 8 3-1 6C23 36 11 24 13 9z"/>'),
    "query": ("report", SMALLDOC + '<path d="M16 15h8M16 20h6"/><circle cx="30" cy="30" r="7"/><path d="M35 35l5.5 5.5"/>'),
    "report": ("report", '<path d="M9 38h30"/><path d="M14 33V25M21 33V15M28 33V21M35 33v-6" stroke-width="4.5"/>'),
    "promo": ("sell", '<path d="M9 9h15l16 16-15 15L9 24z"/><circle cx="17" cy="17" r="2.5"/>'),
    "coupon": ("sell", '<path d="M8 15h32v6a3 3 0 0 0 0 6v6H8v-6a3 3 0 0 0 0-6z"/><path d="M30 15v18" stroke-dasharray="2 2.5" stroke-width="2"/>'
               '<path d="M15 19l4 4.5 4-4.5M19 23.5V30M16 25.5h6"/>'),
    "stock-init": ("stock", '<path d="M14 40V9"/><path d="M14 10h20l-5 7 5 7H14"/>'),
    "stock-check": ("stock", '<path d="M14 12h20v28H14z"/><path d="M20 9h8v6h-8z"/><path d="M19 27l4 4 7-8"/>'),
    "move": ("stock", '<path d="M9 17h26M29 11l6 6-6 6"/><path d="M39 31H13M19 25l-6 6 6 6"/>'),
    "lose": ("stock", '<path d="M24 9v28M15 38h18M11 15h26"/><path d="M11 15l-4 10h8zM37 15l-4 10h8z"/>'),
    "alarm": ("stock", '<path d="M24 8l17 30H7z"/><path d="M24 19v9"/><circle cx="24" cy="33" r="1.8"{f}/>'),
    "pay": ("finance", NOTE + '<path d="M13 35h20M28 31l5 4-5 4"/>'),
    "receive": ("finance", NOTE + '<path d="M35 35H15M20 31l-5 4 5 4"/>'),
    "bank": ("finance", '<path d="M9 19l15-9 15 9z"/><path d="M13 22v12M20 22v12M28 22v12M35 22v12M9 37h30"/>'),
    "income": ("finance", COIN + '<path d="M36 36V14M32 18l4-4 4 4"/>'),
    "expense": ("finance", COIN + '<path d="M36 14v22M32 32l4 4 4-4"/>'),
    "settings": ("system", '<circle cx="24" cy="24" r="9"/><circle cx="24" cy="24" r="3.5"/>'
                 '<path d="M24 8v6M24 34v6M8 24h6M34 24h6M12.7 12.7l4.2 4.2M31.1 31.1l4.2 4.2M12.7 35.3l4.2-4.2M31.1 16.9l4.2-4.2"/>'),
    "database": ("system", DB),
    "backup": ("system", '<path d="M9 12h30v8H9z"/><path d="M11 20v18h26V20"/><path d="M24 24v9M20 29l4 4 4-4"/>'),
    "restore": ("system", '<path d="M13 24a11 11 0 1 0 3.2-7.8"/><path d="M15 9v8h8"/>'),
    "key": ("system", '<circle cx="17" cy="31" r="7"/><path d="M22 26l15-15M32 16l4 4M28 20l3 3"/>'),
    "calendar": ("remind", '<rect x="9" y="12" width="30" height="27" rx="2"/><path d="M9 20h30M17 8v7M31 8v7"/>'
                 '<path d="M15 26h4M22 26h4M29 26h4M15 32h4M22 32h4"/>'),
    "bell": ("remind", '<path d="M15 32V22a9 9 0 0 1 18 0v10l3 3H12z"/><path d="M21 38a3 3 0 0 0 6 0M24 10v3"/>'),
    "message": ("remind", '<path d="M9 11h30v20H23l-8 7v-7H9z"/><path d="M15 18h18M15 24h12"/>'),
}

TEMPLATE = """<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="1" stop-color="{dark}"/>
    </linearGradient>
  </defs>
  <rect x="1" y="1" width="46" height="46" rx="10" fill="url(#g)"/>
  <path d="M11 1h26a10 10 0 0 1 10 10v6C34 22 14 22 1 17v-6A10 10 0 0 1 11 1z" fill="#fff" fill-opacity="0.14"/>
  <g fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">
    {glyph}
  </g>
</svg>
"""

for name, (colour, glyph) in GLYPHS.items():
    dark, light = PALETTE[colour]
    with open(name + ".svg", "w", encoding="utf-8") as f:
        f.write(TEMPLATE.format(light=light, dark=dark, glyph=glyph.replace("{f}", FILLED)))
